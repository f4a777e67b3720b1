#pragma once
// The screenpack and lifebar the player chose, written into the engine's own
// config files (Save, and the ScreenPacks page's choices).

#include <QString>

namespace taviro {

class Workspace;

// Writes the current screenpack (else the default) and the lifebar into
// save/config.ini and save/config.json. Nothing to do without an engine
// folder; false with the reason when the folder is gone or a write failed.
bool write_engine_motif(const Workspace& workspace, QString* error = nullptr);

} // namespace taviro
