#pragma once
// The least I/O that Load All needs, done with the system's own calls: list
// every folder of the engine tree once (the screenpack search covers the whole
// tree; the sound search is a part of it) and read, once each, the roster and
// the definition file of every roster entry, at the paths the resolver found.
// No stat: the type of a listed entry comes with the listing, and opening a
// file tells whether it exists.

#include <cstddef>
#include <string>
#include <vector>

struct FloorWork {
    size_t folders = 0;     // folders listed
    size_t entries = 0;     // names seen in them
    size_t files_read = 0;  // files opened and read
    size_t bytes = 0;       // bytes read
    size_t found = 0;       // system.def and sound files matched while listing
};

// `files` are absolute paths, read in that order after `roster`.
FloorWork load_all_floor(const std::string& engine_folder, const std::string& roster, const std::vector<std::string>& files);

// The floor of Automatic on a folder: list it whole, read every *.def in it.
FloorWork automatic_floor(const std::string& folder);

// True when this system has a floor implementation (the figures are zero otherwise).
bool has_io_floor();
