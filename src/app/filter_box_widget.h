#pragma once
// The filter line above a table: narrows the table's rows as the user types;
// Escape in the line or in the table clears it.

class QLineEdit;
class QTreeView;
class QWidget;

namespace taviro {

class RowFilterModel;

// Puts `proxy` between `table` and its model and returns the filter line.
QLineEdit* make_filter_box(QWidget* parent, const char* object_name, QTreeView* table, RowFilterModel* proxy);
// The table with its filter line above it, in one widget for the page layout.
QWidget* with_filter_box(QWidget* parent, QLineEdit* box, QWidget* table);
// Hint and accessible name in the current language.
void relabel_filter_box(QLineEdit* box);

} // namespace taviro
