#pragma once
// The roster tools of the Characters and Stages tables: the filter line, Move
// Up / Move Down (Alt+Up / Alt+Down) and dragging rows, Select duplicates, and
// the row menu that opens a definition file, its folder or copies its path.

#include "app/taviro_configurator.h"

class QMenu;

namespace taviro {

class RosterTableView;

// Installs the tools on a roster table: a filter between the table and its
// model, the buttons in the side column (their texts come with the page's
// other buttons in `buttons`), the shortcuts and the row menu. Returns the
// filter line and the table in one widget for the page layout.
QWidget* attach_roster_tools(TaviroConfigurator& app, RosterTableView* table, QWidget* side, ButtonKeyList& buttons,
                             const QString& prefix);

// Moves the selected visible rows one visible row up (step -1) or down (+1);
// rows hidden by the filter keep their places.
void move_selected_rows(TaviroConfigurator& app, QTreeView* table, int step);
// Moves the selected visible rows before view row `before`.
void drop_selected_rows(TaviroConfigurator& app, QTreeView* table, int before);
// Selects every visible row that repeats the definition file of an earlier row.
void select_duplicate_rows(QTreeView* table);
// The menu of a view row (not shown); null for no row.
QMenu* roster_row_menu(TaviroConfigurator& app, QTreeView* table, int view_row);

// The roster model behind a table (through its filter), or null.
RosterTableModel* roster_model_of(const QTreeView* table);
// The selected rows as rows of the roster model, in table order.
std::vector<int> selected_source_rows(const QTreeView* table);

} // namespace taviro
