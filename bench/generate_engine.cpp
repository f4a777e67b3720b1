// Writes a large synthetic engine folder for the benchmarks: 10,000 character
// folders (a .def with an [Info] block and five other files each), 1,000
// stages, 50 screenpacks with previews, 2,000 sound files and a roster that
// lists every character and stage: about 70,000 files.
// Usage: generate_engine FOLDER [characters] [preview.png]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Binary mode keeps "\n" as one byte on every platform. An existing file is replaced, but a
// missing folder is not created, so callers create it first.
static void write(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Existing files are overwritten and none are deleted: a second run with fewer characters leaves
// the earlier character folders on disk, though the new roster no longer lists them.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [characters] [preview.png]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // Text that is not a number gives 0. The preview is the third argument, so passing one means
    // giving a count as well.
    const int characters = argc > 2 ? std::atoi(argv[2]) : 10000;
    // Integer division: 25 characters give 2 stages and 5 sounds, and fewer than 10 give no stage.
    // The number of screenpacks stays fixed.
    const int stages = characters / 10;
    const int screenpacks = 50;
    const int sounds = characters / 5;
    const fs::path preview = argc > 3 ? fs::path(argv[3]) : fs::path();
    fs::create_directories(root / "data");
    fs::create_directories(root / "chars");
    fs::create_directories(root / "stages");
    fs::create_directories(root / "sound");
    fs::create_directories(root / "save");
    write(root / "Taviro", "#!/bin/sh\nexit 0\n");
    // Adds the owner's rights, including execute, and keeps the permissions already set.
    fs::permissions(root / "Taviro", fs::perms::owner_all, fs::perm_options::add);

    std::string roster = "; generated roster\n[Characters]\n";
    for (int i = 0; i < characters; ++i) {
        // The same name serves as folder, .def file and roster entry; the short roster form works
        // only while these agree.
        const std::string name = "fighter" + std::to_string(i);
        const fs::path dir = root / "chars" / name;
        fs::create_directories(dir);
        write(dir / (name + ".def"),
              "; " + name + "\n[Info]\nname = \"" + name + "\"\ndisplayname = \"Fighter " + std::to_string(i)
                  + "\"\nversions = 1.0\nauthor = \"bench\"\n\n[Files]\ncmd = " + name + ".cmd\ncns = " + name
                  + ".cns\nsprite = " + name + ".sff\nanim = " + name + ".air\nsound = " + name + ".snd\n");
        // Filler of 64 bytes each, not valid game data; these files only add names for a folder
        // listing to go through.
        for (const char* ext : {".cmd", ".cns", ".air", ".sff", ".snd"})
            write(dir / (name + ext), std::string(64, 'x'));
        roster += name + ", random, order=1\n"; // the short form: chars/<name>/<name>.def
    }
    roster += "\n[ExtraStages]\n";
    for (int i = 0; i < stages; ++i) {
        const std::string name = "stage" + std::to_string(i);
        write(root / "stages" / (name + ".def"), "[Info]\nname = \"Stage " + std::to_string(i)
                                                     + "\"\n\n[Music]\nbgmusic = sound/track" + std::to_string(i % 100)
                                                     + ".mp3\nbgmvolume = 100\n");
        roster += "stages/" + name + ".def\n";
    }
    roster += "\n[Options]\narcade.maxmatches = 6,1,1,0,0,0,0,0,0,0\n";
    write(root / "data" / "select.def", roster);
    for (int i = 0; i < screenpacks; ++i) {
        const fs::path dir = root / "data" / ("pack" + std::to_string(i));
        fs::create_directories(dir);
        write(dir / "system.def", "[Info]\nname = \"Pack " + std::to_string(i) + "\"\n");
        // Without overwrite_existing, a second run into the same folder would throw at the first
        // preview already there.
        if (!preview.empty())
            fs::copy_file(preview, dir / "preview.png", fs::copy_options::overwrite_existing);
    }
    write(root / "data" / "fight.def", "[Info]\nname = \"Bench LifeBar\"\n");
    // Even numbers become .mp3 and odd ones .ogg, starting track0.mp3, track1.ogg; the sound
    // search in bench_io_floor.cpp counts both endings.
    for (int i = 0; i < sounds; ++i)
        write(root / "sound" / ("track" + std::to_string(i) + (i % 2 ? ".ogg" : ".mp3")), "snd");
    write(root / "save" / "config.ini", "[Config]\nMotif = data/system.def\n\n[Video]\nGameWidth = 1280\nGameHeight = 720\n");
    std::printf("wrote %s\n", root.string().c_str());
    return 0;
}
