#pragma once
// What a page is built from: the window it lives in (the parent of its message
// boxes and windows), the dialogs seam, the shared workspace, the one engine
// launcher and the program's random generator. Everything else a page needs
// it owns; what it has to tell the program it says through its signals.

#include <random>

class QWidget;

namespace taviro {

class Dialogs;
class EngineLauncher;
class Workspace;

struct PageContext {
    QWidget* window = nullptr;
    Dialogs& dialogs;
    Workspace& workspace;
    EngineLauncher& launcher;
    std::mt19937& rng;
};

// The message of a launch without an engine: no engine folder set, or no
// executable in it (naming the folder). It offers Browse, which the workspace
// passes on as browse_requested.
void report_missing_engine(const PageContext& context);

} // namespace taviro
