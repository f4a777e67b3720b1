#pragma once
// Open windows (dialogs, the champion and statistics windows, the enlarged
// preview) follow a language switch: each keeps its relabelling here.

#include <functional>

class QWidget;

namespace taviro {

// Runs `relabel` now and again after every language switch while `window` is open.
void keep_relabelled(QWidget* window, std::function<void()> relabel);
// Runs the relabelling of every open window that asked for it.
void relabel_open_windows();

} // namespace taviro
