/*
 * Equips a roster table with a filter box, move, duplicate, undo and redo buttons, shortcuts,
 * dragging and a row menu. attach_roster_tools builds all of it once per table and connects it to
 * the functions above it. Two row numberings meet here: view rows, as the filter and sorting show
 * them, and source rows of the RosterTableModel. Moves are worked out on view rows, widened to the
 * whole list in reorder_visible and handed to the Roster as one edit; they rest while the view is
 * sorted.
 */
#include "roster_tools_ui.h"

#include "app/filter_box_widget.h"
#include "app/message_dialogs.h"
#include "app/palette.h"
#include "app/sort_header_ui.h"
#include "app/workspace.h"
#include "catalogue/roster.h"
#include "catalogue/roster_history_ui.h"
#include "catalogue/roster_reorder.h"
#include "catalogue/roster_view_widget.h"
#include "common/row_filter_model.h"
#include "i18n/translations.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace taviro {

namespace {

RowFilterModel* filter_of(const QTreeView* table)
{
    // A null table, a table without a model and one whose model is no RowFilterModel all give
    // null, which callers take as having no filter.
    return table ? qobject_cast<RowFilterModel*>(table->model()) : nullptr;
}

// Selected view rows, in view order.
std::vector<int> selected_view_rows(const QTreeView* table)
{
    std::vector<int> rows;
    if (!table || !table->selectionModel())
        return rows;
    // A selection can hold several ranges that touch the same row, for instance in different
    // columns, so rows are collected first and then sorted and made unique.
    for (const QItemSelectionRange& range : table->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Applies an order of the visible rows to the whole table, as one undo step
// named by `what_key`.
void reorder_visible(QTreeView* table, const std::vector<int>& visible_order, const QString& what_key)
{
    RowFilterModel* filter = filter_of(table);
    RosterTableModel* model = roster_model_of(table);
    // In a sorted view the positions on screen say nothing about the order in the file, so no move
    // is made. An order that changes nothing leaves no undo step behind.
    if (!filter || !model || filter->is_sorted() || is_identity(visible_order))
        return;
    // Only the slots of visible rows trade places. If the filter shows source rows 1, 4 and 6 and
    // the visible order is {1, 0, 2}, rows 1 and 4 swap, while 6 and all hidden rows stay.
    const std::vector<int> order = spread_order(model->rowCount(), filter->visible_source_rows(), visible_order);
    // The undo step comes from Roster::edit, which is reached through the model's parent; a model
    // with another parent is reordered directly.
    if (auto* roster = qobject_cast<Roster*>(model->parent()))
        roster->edit(what_key, [model, &order] { model->reorder_rows(order); });
    else
        model->reorder_rows(order);
    // The current index follows its row through the reorder, so scrolling to it keeps the moved
    // row in sight.
    if (table->currentIndex().isValid())
        table->scrollTo(table->currentIndex());
}

QPushButton* tool_button(QWidget* side, const QString& object_name, bool fill_column)
{
    auto* b = new QPushButton(side);
    b->setObjectName(object_name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 5px 6px; margin: 4px; }"
                                    "QPushButton:hover { background: #444; }"
                                    "QPushButton:disabled { color: #777; }"));
    // Room for 14 average characters plus 20 pixels: at 7 pixels a character that is 118. Buttons
    // that fill the column take its width instead.
    if (!fill_column)
        b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14 + 20);
    return b;
}

} // namespace

RosterTableModel* roster_model_of(const QTreeView* table)
{
    if (!table)
        return nullptr;
    // Works both with the filter in between and with the roster model set directly on the table.
    if (RowFilterModel* filter = filter_of(table))
        return qobject_cast<RosterTableModel*>(filter->sourceModel());
    return qobject_cast<RosterTableModel*>(table->model());
}

std::vector<int> selected_source_rows(const QTreeView* table)
{
    std::vector<int> rows = selected_view_rows(table);
    if (RowFilterModel* filter = filter_of(table)) {
        for (int& r : rows)
            r = filter->mapToSource(filter->index(r, 0)).row();
        // Mapping can break the ascending order: in a sorted view, rows 0, 1 and 2 may be source
        // rows 5, 2 and 9, which are returned as 2, 5, 9.
        std::sort(rows.begin(), rows.end());
    }
    return rows;
}

int first_selected_source_row(const QTreeView* table)
{
    // First means topmost on screen. In a sorted view that need not be the lowest source row, so
    // the result can differ from the front of selected_source_rows.
    const std::vector<int> rows = selected_view_rows(table);
    return rows.empty() || !table->model() ? -1 : source_row_of(table, table->model()->index(rows.front(), 0));
}

int source_row_of(const QTreeView* table, const QModelIndex& view_index)
{
    // An invalid index gives -1 before table is used.
    if (!view_index.isValid())
        return -1;
    RowFilterModel* filter = filter_of(table);
    return filter ? filter->mapToSource(view_index).row() : view_index.row();
}

void rest_moves_while_sorted(QTreeView* table, QAbstractButton* up, QAbstractButton* down)
{
    // A table without a filter counts as unsorted, so its moves are enabled.
    const RowFilterModel* filter = filter_of(table);
    const bool sorted = filter && filter->is_sorted();
    // The tooltip the buttons have when they work comes back with the file's order.
    const char* own_tip = "taviro_unsorted_tip";
    for (QAbstractButton* b : {up, down}) {
        if (!b)
            continue;
        b->setEnabled(!sorted);
        if (sorted) {
            // Saved only once: a second call while still sorted, as after a click on another
            // heading, would otherwise store the resting text as the button's own tooltip.
            if (!b->property(own_tip).isValid())
                b->setProperty(own_tip, b->toolTip());
            b->setToolTip(t(QStringLiteral("move_rests_sorted")));
        } else if (b->property(own_tip).isValid()) {
            b->setToolTip(b->property(own_tip).toString());
            // Setting an invalid QVariant removes the dynamic property, so the next sort saves the
            // tooltip the button has by then.
            b->setProperty(own_tip, QVariant());
        }
    }
    // The shortcuts have actions of their own, which disabling the buttons does not touch. They
    // are found by the name prefix that attach_roster_tools gives them.
    for (QAction* action : table->actions())
        if (action->objectName().startsWith(QLatin1String("act_move_")))
            action->setEnabled(!sorted);
    table->setDragEnabled(!sorted);
}

void move_selected_rows(QTreeView* table, int step)
{
    RowFilterModel* filter = filter_of(table);
    const std::vector<int> selected = selected_view_rows(table);
    if (!filter || selected.empty() || step == 0)
        return;
    // The number of visible rows, since the selection is in view rows too. Only the sign of step
    // counts: -3 moves up by one place, like -1.
    const int count = filter->rowCount();
    reorder_visible(table, step < 0 ? move_up_order(count, selected) : move_down_order(count, selected),
                    step < 0 ? QStringLiteral("move_up") : QStringLiteral("move_down"));
}

void drop_selected_rows(QTreeView* table, int before)
{
    RowFilterModel* filter = filter_of(table);
    const std::vector<int> selected = selected_view_rows(table);
    if (!filter || selected.empty())
        return;
    // before is a view row as well, from 0 to the visible row count, which stands for a drop below
    // the last row.
    reorder_visible(table, move_before_order(filter->rowCount(), selected, before), QStringLiteral("roster_drag_rows"));
}

void select_duplicate_rows(QTreeView* table)
{
    RowFilterModel* filter = filter_of(table);
    RosterTableModel* model = roster_model_of(table);
    if (!filter || !model || !table->selectionModel())
        return;
    QItemSelection selection;
    QModelIndex first;
    for (int r : model->later_duplicates()) {
        const QModelIndex index = filter->mapFromSource(model->index(r, 0));
        if (!index.isValid())
            continue; // hidden by the filter: never selected, so never deleted
        // Column 0 is enough, because the Rows flag below widens the selection to whole rows.
        selection.select(index, index);
        if (!first.isValid())
            first = index;
    }
    // Replaces the old selection even when nothing was found, so rows picked earlier do not remain
    // selected as if they were duplicates.
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (first.isValid()) {
        // NoUpdate moves only the current index; a plain setCurrentIndex on the view could cut the
        // selection down to this one row.
        table->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        table->scrollTo(first);
    }
}

QMenu* roster_row_menu(const PageContext& context, QTreeView* table, int view_row)
{
    RowFilterModel* filter = filter_of(table);
    RosterTableModel* model = roster_model_of(table);
    // A click on the empty area arrives as row -1 and gets no menu, so callers have to expect
    // null.
    if (!filter || !model || view_row < 0 || view_row >= filter->rowCount())
        return nullptr;
    const int row = filter->mapToSource(filter->index(view_row, 0)).row();
    const RosterRowInfo& info = model->info(row);
    // file stays empty unless the entry resolved to a file. The two open actions are then
    // disabled, and copying falls back to the entry's text.
    const bool found = info.kind == EntryKind::File && !info.file_rel.isEmpty();
    const QString file = found ? QDir::cleanPath(context.workspace.abs_from_rel(info.file_rel)) : QString();
    const QString entry = model->cell(row, model->columnCount() - 1);

    auto* menu = new QMenu(table);
    menu->setObjectName(QStringLiteral("roster_row_menu"));
    // The menu deletes itself when it closes, so the caller only shows it; the table as its parent
    // owns it until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid #444; padding: 2px; }"
                                       "QMenu::item { padding: 4px 18px; }"
                                       "QMenu::item:selected { background: %3; }"
                                       "QMenu::item:disabled { color: #777; }")
                            .arg(QLatin1String(BG_PANEL), QLatin1String(FG_WHITE), QLatin1String(ACCENT)));
    // The actions hold copies of the file and the entry, not the row number, so they still mean
    // the clicked row if rows move while the menu is open.
    const auto open = [context](const QString& title, const QString& target) {
        if (!context.dialogs.open_url(QUrl::fromLocalFile(target)))
            context.dialogs.warning(context.window, title, t(QStringLiteral("open_failed"), {{QStringLiteral("path"), QDir::toNativeSeparators(target)}}));
    };
    QAction* open_file = menu->addAction(t(QStringLiteral("open_def_file")));
    open_file->setObjectName(QStringLiteral("act_open_def"));
    open_file->setEnabled(found);
    QObject::connect(open_file, &QAction::triggered, menu, [open, file] { open(t(QStringLiteral("open_def_file")), file); });
    QAction* open_folder = menu->addAction(t(QStringLiteral("open_def_folder")));
    open_folder->setObjectName(QStringLiteral("act_open_folder"));
    open_folder->setEnabled(found);
    QObject::connect(open_folder, &QAction::triggered, menu,
                     [open, file] { open(t(QStringLiteral("open_def_folder")), QFileInfo(file).absolutePath()); });
    QAction* copy = menu->addAction(t(QStringLiteral("copy_path")));
    copy->setObjectName(QStringLiteral("act_copy_path"));
    // A row that names no file copies its entry as written.
    QObject::connect(copy, &QAction::triggered, menu, [file, entry] {
        QGuiApplication::clipboard()->setText(file.isEmpty() ? entry : QDir::toNativeSeparators(file));
    });
    return menu;
}

QWidget* attach_roster_tools(const PageContext& context, RosterTableView* table, QWidget* side, RosterButtonList& buttons,
                             const QString& prefix, QLineEdit** filter_box)
{
    // The first and last columns are the name and the path, 0 and 3 for characters, 0 and 1 for
    // stages. The table must already have its roster model at this point.
    auto* filter = new RowFilterModel({0, table->model()->columnCount() - 1}, table);
    // The text behind constData lives only until the end of this statement, so the pointer must
    // not be kept beyond the call.
    QLineEdit* box = make_filter_box(table->parentWidget(), (prefix + QStringLiteral("_filter")).toLatin1().constData(), table, filter);
    if (filter_box)
        *filter_box = box;

    // The new buttons go below the page's own, above the column's stretch.
    auto* layout = static_cast<QVBoxLayout*>(side->layout());
    const bool fill = prefix == QLatin1String("stage");
    // Relies on the page's buttons being the first items of the layout: with four in the list, the
    // new ones go in at 4 to 8. The cast above is unchecked, so side must already have a
    // QVBoxLayout.
    int at = int(buttons.size());
    const auto add = [&](const char* name, const char* key) {
        QPushButton* b = tool_button(side, prefix == QLatin1String("char") ? QStringLiteral("btn_char_") + QLatin1String(name)
                                                                          : QStringLiteral("btn_stage_") + QLatin1String(name),
                                     fill);
        if (fill)
            layout->insertWidget(at++, b);
        else
            layout->insertWidget(at++, b, 0, Qt::AlignHCenter);
        // The caller's list receives the button with its text key; no text is set on the button
        // here.
        buttons.emplace_back(b, QString::fromLatin1(key));
        return b;
    };
    QPushButton* up = add("up", "move_up");
    QPushButton* down = add("down", "move_down");
    QPushButton* dups = add("dups", "select_duplicates");
    QPushButton* undo = add("undo", "undo");
    QPushButton* redo = add("redo", "redo");
    // With table as the context object, these connections end when the table is destroyed.
    QObject::connect(up, &QAbstractButton::clicked, table, [table] { move_selected_rows(table, -1); });
    QObject::connect(down, &QAbstractButton::clicked, table, [table] { move_selected_rows(table, 1); });
    QObject::connect(dups, &QAbstractButton::clicked, table, [table] { select_duplicate_rows(table); });

    for (auto [key, step] : {std::pair{Qt::Key_Up, -1}, std::pair{Qt::Key_Down, 1}}) {
        auto* action = new QAction(table);
        action->setObjectName(step < 0 ? QStringLiteral("act_move_up") : QStringLiteral("act_move_down"));
        action->setShortcut(QKeySequence(Qt::ALT | key));
        // The shortcut fires only with the focus in this table, so both tables can use Alt+Up and
        // Alt+Down without a clash.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(action, &QAction::triggered, table, [table, step] { move_selected_rows(table, step); });
        table->addAction(action);
    }
    QObject::connect(table, &RosterTableView::rows_dropped, table, [table](int before) { drop_selected_rows(table, before); });

    // Sorting by a heading is a view: the file keeps its order, so the moves rest.
    sort_by_heading_clicks(table, filter);
    // Needed on every change of sorting, also on the way back to the file's order, which enables
    // the moves again.
    QObject::connect(filter, &RowFilterModel::sorting_changed, up, [table, up, down] { rest_moves_while_sorted(table, up, down); });

    // Select duplicates is offered while the table holds any.
    RosterTableModel* model = roster_model_of(table);
    // Undo and redo work on the Roster's history and not on the table, so without a Roster as the
    // model's parent the two buttons are not attached.
    if (auto* roster = qobject_cast<Roster*>(model->parent()))
        RosterHistory::of(*roster)->attach(side, undo, redo);
    // Appended and singly removed rows are signalled before the model has recomputed its
    // duplicates. If that changes any partner, dataChanged follows and sets the button right, so
    // all four signals are connected.
    const auto update_dups = [model, dups] { dups->setEnabled(!model->later_duplicates().empty()); };
    QObject::connect(model, &QAbstractItemModel::modelReset, dups, update_dups);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, dups, update_dups);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, dups, update_dups);
    QObject::connect(model, &QAbstractItemModel::dataChanged, dups, update_dups);
    // Sets the state for rows already loaded, for which no signal will come.
    update_dups();

    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [context, table](const QPoint& pos) {
        const QModelIndex index = table->indexAt(pos);
        // popup returns at once, and the menu lives on until it closes. The position of this
        // signal is relative to the viewport in item views, hence the mapping from there and not
        // from the table.
        if (QMenu* menu = roster_row_menu(context, table, index.row()))
            menu->popup(table->viewport()->mapToGlobal(pos));
    });
    return with_filter_box(table->parentWidget(), box, table);
}

} // namespace taviro
