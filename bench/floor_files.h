#pragma once
// The files the start-up reading of an engine folder reads when no display
// name is known yet: the roster and the definition file of every roster entry
// at the path the program's own resolver finds. The one-thread I/O floor
// (bench_io_floor.h) reads the same files.

#include <string>
#include <vector>

struct FloorFiles {
    std::string engine_folder; // absolute
    std::string roster;        // empty: no roster
    std::vector<std::string> definitions;
};

FloorFiles floor_files(const std::string& engine_folder);
