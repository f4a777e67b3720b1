#pragma once
// The roster tools of the Characters and Stages tables: the filter line, Move
// Up / Move Down (Alt+Up / Alt+Down) and dragging rows, Select duplicates, and
// the row menu that opens a definition file, its folder or copies its path.

#include "app/page_context.h"
#include "catalogue/roster_table_model.h"

#include <QString>
#include <utility>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QTreeView;
class QWidget;

namespace taviro {

class RosterTableView;

// A page's side buttons with the translation keys of their texts.
using RosterButtonList = std::vector<std::pair<QAbstractButton*, QString>>;

// Installs the tools on a roster table: a filter between the table and its
// model, the buttons in the side column (their texts come with the page's
// other buttons in `buttons`), the shortcuts and the row menu. Returns the
// filter line and the table in one widget for the page layout; the line
// goes into `filter_box`.
QWidget* attach_roster_tools(const PageContext& context, RosterTableView* table, QWidget* side, RosterButtonList& buttons,
                             const QString& prefix, QLineEdit** filter_box);

// Moves the selected visible rows one visible row up (step -1) or down (+1);
// rows hidden by the filter keep their places. Rows do not move while the
// table is sorted by a column (their places on screen are not their places
// in the file). A move is one undo step.
void move_selected_rows(QTreeView* table, int step);
// Moves the selected visible rows before view row `before`.
void drop_selected_rows(QTreeView* table, int before);
// Selects every visible row that repeats the definition file of an earlier row.
void select_duplicate_rows(QTreeView* table);
// The menu of a view row (not shown); null for no row.
QMenu* roster_row_menu(const PageContext& context, QTreeView* table, int view_row);

// Move Up, Move Down, their keys and dragging rest while the table is
// sorted; the buttons' tooltip then says why.
void rest_moves_while_sorted(QTreeView* table, QAbstractButton* up, QAbstractButton* down);

// The roster model behind a table (through its filter), or null.
RosterTableModel* roster_model_of(const QTreeView* table);
// The selected rows as rows of the roster model, in table order.
std::vector<int> selected_source_rows(const QTreeView* table);
// The selected row shown highest, as a row of the roster model, or -1.
int first_selected_source_row(const QTreeView* table);
// A row of the view (a double-click) as a row of the roster model, or -1.
int source_row_of(const QTreeView* table, const QModelIndex& view_index);

} // namespace taviro
