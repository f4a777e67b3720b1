/*
 * Draws a bracket by replaying a flat list of paint items, either on the widget or into an image,
 * through one shared routine so that both look alike. The canvas keeps the items and a zoom
 * factor; a change to either requests a repaint, which scales the painter and replays the list in
 * order. On Ctrl + wheel it does not change its own zoom but emits a request, and the listener is
 * expected to answer through set_zoom(). Tooltips are found by mapping the mouse position back
 * through the same zoom.
 */
#include "tournament/bracket_widget.h"

#include "app/palette.h"
#include "i18n/translations.h"

#include <QHelpEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace taviro {

namespace {

void paint_items(QPainter& painter, const std::vector<PaintItem>& items)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PaintItem& item : items) {
        switch (item.kind) {
        case PaintItem::Kind::Rect: {
            const QRectF r(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
            // The fill goes first so that the outline, half of which lies inside the rectangle, is
            // drawn over it.
            if (!item.fill.isEmpty())
                painter.fillRect(r, QColor(item.fill));
            painter.setPen(QPen(QColor(item.colour), item.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case PaintItem::Kind::Line:
            // Flat caps end a line exactly at its coordinates, where Qt's default square cap would
            // run on by half the pen width.
            painter.setPen(QPen(QColor(item.colour), item.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
            break;
        case PaintItem::Kind::Text: {
            QFont font(item.font_family);
            font.setPointSize(item.font_points);
            font.setBold(item.bold);
            painter.setFont(font);
            painter.setPen(QColor(item.colour));
            // A box far wider than any label, anchored at the item's point.
            if (item.left)
                painter.drawText(QRectF(item.x1, item.y1 - 100, 4000, 200), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 item.text);
            else
                painter.drawText(QRectF(item.x1 - 2000, item.y1 - 100, 4000, 200), Qt::AlignCenter | Qt::TextSingleLine, item.text);
            break;
        }
        }
    }
}

} // namespace

BracketCanvas::BracketCanvas(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("bracket_canvas"));
    setAccessibleName(t(QStringLiteral("bracket")));
    setStyleSheet(QStringLiteral("QFrame#bracket_canvas { background: %1; border: 1px solid #555; }").arg(QLatin1String(BRACKET_BG)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BracketCanvas::set_items(std::vector<PaintItem> items)
{
    items_ = std::move(items);
    update();
}

void BracketCanvas::set_zoom(double zoom)
{
    // logical_width() and logical_height() divide by the zoom, so zero, negative and NaN values
    // are turned away and the old zoom stays.
    if (zoom > 0 && !qFuzzyCompare(zoom, zoom_)) {
        zoom_ = zoom;
        update();
    }
}

int BracketCanvas::logical_width() const
{
    // At zoom 1.25 a widget 800 pixels wide holds 640 logical pixels.
    return static_cast<int>(std::lround(width() / zoom_));
}

int BracketCanvas::logical_height() const
{
    return static_cast<int>(std::lround(height() / zoom_));
}

QImage BracketCanvas::render(const std::vector<PaintItem>& items, int width, int height, double scale)
{
    QImage image(QSize(static_cast<int>(width * scale), static_cast<int>(height * scale)), QImage::Format_RGB32);
    // A zero size or a failed allocation gives a null image, which cannot be painted on; the
    // caller gets it back and has to check.
    if (image.isNull())
        return image;
    image.fill(QColor(QLatin1String(BRACKET_BG)));
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint_items(painter, items);
    return image;
}

void BracketCanvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit resized();
}

void BracketCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // A delta of 240 gives 2 steps. One under 120 gives 0 and emits nothing, but the event is
    // still accepted, so the view does not scroll.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        emit zoom_requested(steps);
    event->accept();
}

bool BracketCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = QPointF(help->pos()) / zoom_;
        for (const PaintItem& item : items_)
            if (item.kind == PaintItem::Kind::Rect && !item.tooltip.isEmpty()
                && QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2)).contains(at)) {
                QToolTip::showText(help->globalPos(), item.tooltip, this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QFrame::event(event);
}

void BracketCanvas::paintEvent(QPaintEvent* event)
{
    // The base class paints the background and border, so it has to run before the items.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.scale(zoom_, zoom_);
    paint_items(painter, items_);
}

} // namespace taviro
