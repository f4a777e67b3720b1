#!/usr/bin/env bash
# Writes a small demo engine folder: the engine stand-in as "Taviro" (or
# "Taviro.exe" for a Windows build of it), a roster
# file, character and stage definition files, a screenpack with a preview, a
# lifebar, a few sound files and save/config.ini.
# Usage: scripts/make-demo-engine.sh FOLDER STAND_IN_EXECUTABLE
set -euo pipefail
folder=$1
stand_in=$2
assets="$(cd "$(dirname "$0")" && pwd)/demo-assets"

mkdir -p "$folder"/{data,chars,stages,sound,save,data/demo_sp}
# A Windows build of the stand-in becomes Taviro.exe.
engine_name=Taviro
case "$stand_in" in *.exe) engine_name=Taviro.exe ;; esac
cp "$stand_in" "$folder/$engine_name"
chmod +x "$folder/$engine_name"

character() { # folder display-name
  mkdir -p "$folder/chars/$1"
  printf '; %s\r\n[Info]\r\nname = "%s"\r\ndisplayname = "%s"\r\nversions = 1.0\r\n\r\n[Files]\r\ncmd = %s.cmd\r\n' \
    "$1" "$1" "$2" "$1" > "$folder/chars/$1/$1.def"
}
character kfm "Kung Fu Man"
character ryoma "Ryoma Sakazaki"
character lina "Lina the Swift"
character grimm "Grimm Reaper"
character aiko "Aiko"
character brute "Iron Brute"

stage() { # file display-name music
  printf '[Info]\r\nname = "%s"\r\n\r\n[Music]\r\nbgmusic = %s\r\nbgmvolume = 100\r\n' "$2" "$3" > "$folder/stages/$1.def"
}
stage dojo "Moonlit Dojo" sound/dojo_theme.mp3
stage harbor "Harbor at Dusk" sound/harbor.ogg
stage temple "Sky Temple" ""
stage arena "Training Arena" ""

cat > "$folder/data/select.def" <<'DEF'
; Demo roster
[Characters]
kfm, stages/dojo.def
ryoma, random, order=2
chars/lina/lina.def
grimm, stages/temple.def, music=sound/harbor.ogg
aiko
randomselect

[ExtraStages]
stages/dojo.def
stages/harbor.def
stages/temple.def

[Options]
arcade.maxmatches = 6,1,1,0,0,0,0,0,0,0
team.maxmatches = 4,1,1,0,0,0,0,0,0,0
DEF

cat > "$folder/data/system.def" <<'DEF'
[Info]
name = "Default Motif"
author = "Taviro"
DEF
cat > "$folder/data/demo_sp/system.def" <<'DEF'
[Info]
name = "Demo ScreenPack"
author = "Demo"
DEF
cat > "$folder/data/fight.def" <<'DEF'
[Info]
name = "Default LifeBar"
DEF
cp "$assets/preview.png" "$folder/data/demo_sp/preview.png"

for f in dojo_theme.mp3 harbor.ogg title.wav victory.mp3; do
  printf 'demo sound\n' > "$folder/sound/$f"
done

cat > "$folder/save/config.ini" <<'INI'
; Engine configuration
[Config]
Motif = data/system.def

[Video]
RenderMode = OpenGL 3.2
GameWidth = 1280
GameHeight = 720
Fullscreen = 0
VSync = 1
MSAA = 0

[Sound]
MasterVolume = 80
INI
rm -f "$folder/launches.log"
echo "Demo engine folder: $folder"
