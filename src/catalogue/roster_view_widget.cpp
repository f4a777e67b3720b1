/*
 * Shows a roster table and turns a drag of its selected rows into one signal naming the target
 * row. startDrag runs the drag; meanwhile the enter, move and leave handlers keep drop_row_ at the
 * pointer's place, and paintEvent draws the insertion line from it. dropEvent clears the line and
 * emits rows_dropped without touching the model. make_roster_table sets such a view up with the
 * delegate that greys and marks rows.
 */
#include "roster_view_widget.h"

#include "app/palette.h"
#include "catalogue/roster_table_model.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace taviro {

namespace {

// Rows move only inside the table they were dragged from.
const QString ROWS_MIME = QStringLiteral("application/x-taviro-roster-rows");

// Rows that are no character (placeholders, filler, missing files) are drawn
// in grey; their tooltip says why. A row naming the same definition file as
// another row carries a warning sign; its tooltip names the other row.
class RosterRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Must come first: it fills the option from the model's roles and could overwrite a colour
        // or icon set earlier.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(RosterTableModel::NotCharacterRole).toString().isEmpty()) {
            option->palette.setColor(QPalette::Text, QColor(QLatin1String(FG_GRAY)).darker(140));
            option->palette.setColor(QPalette::HighlightedText, QColor(QLatin1String(FG_GRAY)));
        }
        // Row 0 can be the repeated row, hence >= 0. The model must answer a negative number for a
        // row without a double, since an empty variant reads as 0.
        if (index.column() == 0 && index.data(RosterTableModel::DuplicateOfRole).toInt() >= 0) {
            const QStyle* style = option->widget ? option->widget->style() : nullptr;
            if (style) {
                option->icon = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, option->widget);
                option->features |= QStyleOptionViewItem::HasDecoration;
                const int side = option->fontMetrics.height();
                option->decorationSize = QSize(side, side);
            }
        }
    }
};

} // namespace

RosterTableView::RosterTableView(QWidget* parent)
    : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false); // drawn here as a line between rows
    setAutoScroll(true);
}

void RosterTableView::set_drop_row(int row)
{
    // Pointer moves within the same gap cost no repaint.
    if (row == drop_row_)
        return;
    drop_row_ = row;
    viewport()->update();
}

// The upper half of a row means before it, the lower half after it. With row 2 at y 40 to 59 the
// centre is 49, so y 48 gives 2 and y 49 gives 3. Where no row is hit, the drop goes to the end;
// without a model there is no place, -1.
int RosterTableView::drop_row_at(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!model())
        return -1;
    if (!index.isValid())
        return model()->rowCount();
    const QRect rect = visualRect(index);
    return pos.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void RosterTableView::startDrag(Qt::DropActions)
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return;
    auto* data = new QMimeData;
    // The handlers here test only for the format, not the count; the rows meant are those selected
    // in the table.
    data->setData(ROWS_MIME, QByteArray::number(rows.size()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The first dragged name, and how many more come with it.
    QModelIndex first = rows.front();
    // The selection need not be in table order, so the topmost row is searched for.
    for (const QModelIndex& i : rows)
        if (i.row() < first.row())
            first = i;
    QString label = first.data().toString();
    if (rows.size() > 1)
        label += QStringLiteral("  +%1").arg(rows.size() - 1);
    // Measured on a pixmap: its resolution may differ from the screen's. A
    // few pixels more than the advance, or the last glyph's bearing elides it.
    QPixmap probe(1, 1);
    const QFontMetrics metrics(font(), &probe);
    // The text is inset by 8 on each side, which leaves 8 of the 24 spare: a label 100 wide gets a
    // 124 pixmap and 108 for its text. From 360 on, the label is elided.
    const QSize size(std::min(metrics.horizontalAdvance(label) + 24, 360), metrics.height() + 8);
    QPixmap pixmap(size * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(QLatin1String(ACCENT)));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 4, 4);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(QRect(QPoint(0, 0), size).adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   metrics.elidedText(label, Qt::ElideRight, size.width() - 16));
    }
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(-12, -12));
    // Only the drop moves rows: the view never removes the dragged rows itself.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // exec returns once the drag is over, so a cancelled drag loses its line here too.
    set_drop_row(-1);
}

bool RosterTableView::accepts(const QDropEvent* event) const
{
    return event->source() == this && event->mimeData() && event->mimeData()->hasFormat(ROWS_MIME);
}

void RosterTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    set_drop_row(drop_row_at(event->position().toPoint()));
}

void RosterTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    // The base class scrolls when the pointer nears an edge.
    QTreeView::dragMoveEvent(event);
    // The base class judges the drag by the model's own formats and may leave the event ignored,
    // so the acceptance has to follow its call.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    set_drop_row(drop_row_at(event->position().toPoint()));
}

void RosterTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTreeView::dragLeaveEvent(event);
    set_drop_row(-1);
}

void RosterTableView::dropEvent(QDropEvent* event)
{
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    const int before = drop_row_at(event->position().toPoint());
    // Cleared before the signal, so a receiver that changes the rows does not repaint with an
    // outdated line.
    set_drop_row(-1);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The base drop handler is not called, as it would offer the data to the model; its closing
    // steps, ending the scrolling and the drag state, are therefore done here.
    stopAutoScroll();
    setState(NoState);
    emit rows_dropped(before);
}

void RosterTableView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (drop_row_ < 0 || !model())
        return;
    const int rows = model()->rowCount();
    // QRect's bottom is the last pixel inside, so the end of the table is one below it: a last row
    // at 80 to 99 puts the line at 100. In an empty table y is 1, which keeps the 3 pixel pen
    // inside the viewport.
    int y = 0;
    if (rows == 0)
        y = 1;
    else if (drop_row_ < rows)
        y = visualRect(model()->index(drop_row_, 0)).top();
    else
        y = visualRect(model()->index(rows - 1, 0)).bottom() + 1;
    QPainter p(viewport());
    p.setPen(QPen(QColor(QLatin1String(ACCENT)), 3));
    p.drawLine(0, y, viewport()->width(), y);
}

RosterTableView* make_roster_table(QWidget* parent, RosterTableModel* model, const QString& object_name,
                                   const std::vector<int>& widths)
{
    auto* tree = new RosterTableView(parent);
    tree->setObjectName(object_name);
    // Set before the widths below, because the header has no sections to resize until it has a
    // model. The view does not take ownership of the model; the delegate belongs to the view.
    tree->setModel(model);
    tree->setItemDelegate(new RosterRowDelegate(tree));
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setSortingEnabled(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionsMovable(false);
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        tree->header()->resizeSection(c, widths[static_cast<size_t>(c)]);
    return tree;
}

} // namespace taviro
