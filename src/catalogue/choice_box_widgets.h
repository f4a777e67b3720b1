#pragma once
// Character boxes of the match pages: while the user types, the popup offers
// every choice that contains the typed text anywhere (ignoring letter case);
// the typed text itself is never completed or replaced.

class QAbstractItemModel;
class QComboBox;

namespace taviro {

void offer_matching_choices(QComboBox* box, QAbstractItemModel* choices);

} // namespace taviro
