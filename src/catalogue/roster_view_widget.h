#pragma once
// The Characters and Stages tables: a tree view whose selected rows can be
// dragged to another place in the same table. The view only says where they
// were dropped; the page moves the rows.

#include <QTreeView>
#include <vector>

namespace taviro {

class RosterTableModel;

class RosterTableView : public QTreeView {
    Q_OBJECT
public:
    explicit RosterTableView(QWidget* parent = nullptr);

    // Where a drop would put the dragged rows: before this view row (the row
    // count: after the last), or -1 when no drag is over the view.
    int drop_row() const { return drop_row_; }
    void set_drop_row(int row);
    // The view row a drop at `pos` (viewport coordinates) goes before.
    int drop_row_at(const QPoint& pos) const;

signals:
    // The selected rows were dropped before view row `before`.
    void rows_dropped(int before);

protected:
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool accepts(const QDropEvent* event) const;
    int drop_row_ = -1;
};

// A roster table over `model`: whole rows selected (several at once), no
// editing in place, the given column widths. Rows that are no character are
// greyed; a row repeating another's file carries a warning sign.
RosterTableView* make_roster_table(QWidget* parent, RosterTableModel* model, const QString& object_name,
                                   const std::vector<int>& widths);

} // namespace taviro
