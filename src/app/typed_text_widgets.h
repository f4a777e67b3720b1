#pragma once
// Editable combo boxes whose text is what the user typed: matching entries
// are offered in a popup, but nothing is completed into the text.

class QComboBox;

namespace taviro {

// Replaces the box's inline completion by a popup of the entries that start
// with the typed text (letter case ignored). Picking one from the popup sets
// it; leaving the box keeps the text as typed. Call after the box is editable.
void offer_entries_in_popup(QComboBox* box);

} // namespace taviro
