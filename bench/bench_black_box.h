#pragma once
// The start-up a user feels: the real configurator executable is started in
// an engine folder (offscreen) and timed until start-up has written its
// settings file, which happens at the end of the silent Load All.

#include <QString>
#include <optional>

// Copies `executable` into `engine_folder`/configurator_black_box/ (the
// program looks for the engine in the folder above its own), removes the
// settings file there, starts the copy and returns the milliseconds from the
// start until the settings file appears, or nothing on a failure or after a
// minute. The program is stopped once the file is there.
std::optional<double> time_until_settings_written(const QString& executable, const QString& engine_folder);
