#pragma once
// Sorting a table by clicking its column headings: the first click on a
// heading sorts ascending, the second descending, the third gives back the
// table's own order. The sort is the filter's (a view); the table model
// keeps its order.

class QTreeView;

namespace taviro {

class RowFilterModel;

// `proxy` is the filter between `table` and its model.
void sort_by_heading_clicks(QTreeView* table, RowFilterModel* proxy);

} // namespace taviro
