#pragma once
// Keyboard behaviour shared by every window: Escape closes the program's own
// windows, Enter presses the focused button, and a focus ring that shows on
// every control, the dark ones included.

#include <QString>

class QObject;
class QWidget;

namespace taviro {

// Escape closes `window` while it (or a child) has the focus.
void close_on_escape(QWidget* window);

// Enter and Return press the focused push or tool button in every window of
// the program while `owner` lives (dialog buttons already do this themselves).
void install_enter_presses_buttons(QObject* owner);

// Moves `block` (and every widget in it) to the end of its window's Tab
// order. Widgets built later join the order at its end; a bar that should
// come after them is put back there.
void keep_last_in_tab_order(QWidget* block);

// Moves `block` (and every widget in it) in the Tab order to just after the
// last widget of `anchor` that takes the focus: a part built later takes the
// place it would have had if built with the rest.
void place_in_tab_order_after(QWidget* block, QWidget* anchor);

// Application style-sheet rules that draw the focus ring. Buttons take an
// outline, which no widget's own sheet sets, so it shows whatever their own
// colours; fields and lists take a border.
QString focus_ring_rules();

} // namespace taviro
