#pragma once
// Editable combo boxes whose text is what the user typed: matching entries
// are offered in a popup, but nothing is completed into the text.

#include <Qt>

class QComboBox;

namespace taviro {

// Replaces the box's inline completion by a popup of the entries that start
// with (or, with Qt::MatchContains, contain) the typed text, letter case
// ignored. Picking one from the popup sets it; leaving the box keeps the text
// as typed. Call after the box is editable; a second call only changes how
// entries are matched.
void offer_entries_in_popup(QComboBox* box, Qt::MatchFlags filter = Qt::MatchStartsWith);

} // namespace taviro
