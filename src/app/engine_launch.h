#pragma once
// The interface to the engine, an outside program: finding its executable and
// starting it with an argument list (no shell) in the engine folder.

#include <QString>
#include <QStringList>

namespace taviro {

// The file names the engine executable is looked for under, in order.
QStringList engine_executable_names();

// "Taviro.exe" in the engine folder, else "Taviro"; the full path, or empty
// when there is none or no engine folder is set.
QString resolve_engine_executable(const QString& engine_folder);
// The executable's file name as the bottom bar shows it: the one found, else
// "Taviro.exe" (the name the engine has on Windows).
QString engine_executable_display_name(const QString& engine_folder);

// -width 1280 -height 720 -windowed
QStringList get_resolution_flags();

struct LaunchResult {
    bool started = false;
    QString error; // the system's description when not started
    qint64 pid = 0;
};

// Starts the engine without waiting for it. The process is detached: it keeps
// running when the configurator exits.
LaunchResult start_engine(const QString& executable, const QStringList& args, const QString& working_dir);

// Blocks until the detached process `pid` has ended (for the launcher's
// waiting thread). Its exit code, or -1 where the system does not tell it.
int wait_for_process_exit(qint64 pid);

} // namespace taviro
