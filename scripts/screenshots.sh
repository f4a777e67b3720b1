#!/usr/bin/env bash
# Renders screenshots of every page under Xvfb into docs/screenshots/, using
# the demo engine folder. Usage: scripts/screenshots.sh [build-dir]
# SHOT_SIZE=1000x650 sizes the window (the pictures are cut to it), SHOT_LANG=ru
# picks the language; either writes into docs/screenshots/<lang>_<size>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb imagemagick xauth fonts-noto-color-emoji fonts-dejavu-core fonts-noto-cjk >/dev/null
build_dir=${1:-${BUILD_DIR:-build}}
[ -x "$build_dir/TaviroConfigurator" ] || scripts/build.sh
size=${SHOT_SIZE:-1280x850}
lang=${SHOT_LANG:-}
out=docs/screenshots
if [ -n "${SHOT_SIZE:-}${SHOT_LANG:-}" ]; then out="$out/${lang:-en}_$size"; fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill ${xvfb_pid:-0} ${app_pid:-0} 2>/dev/null || true; rm -rf "$work"' EXIT
scripts/make-demo-engine.sh "$work/engine" "$build_dir/taviro_stand_in" >/dev/null
mkdir -p "$work/engine/configurator"
if [ -n "$lang" ]; then printf '[General]\nLanguage = %s\n' "$lang" > "$work/engine/configurator/Taviro_Configurator.ini"; fi
cp "$build_dir/TaviroConfigurator" "$work/engine/configurator/"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x850x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
# TAVIRO_SHOT_PAGE makes the configurator open on that page (a test hook
# that is read only when TAVIRO_SCREENSHOT_MODE is set).
for page in "Quick Versus" Characters Stages ScreenPacks "Taviro Config.ini" Tournament; do
  name=$(echo "$page" | tr ' .' '__' | tr 'A-Z' 'a-z')
  DISPLAY=$display TAVIRO_SCREENSHOT_MODE=1 TAVIRO_SHOT_PAGE="$page" TAVIRO_SHOT_SIZE="$size" "$work/engine/configurator/TaviroConfigurator" >/dev/null 2>&1 &
  app_pid=$!
  sleep "${SHOT_WAIT:-2.5}"
  DISPLAY=$display import -window root -crop "$size+0+0" +repage "$out/$name.png"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
done
echo "Screenshots written to $out/"
