#include "tournament/bracket_widget.h"

#include "app/palette.h"
#include "i18n/translations.h"

#include <QPainter>
#include <QResizeEvent>

namespace taviro {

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

void BracketCanvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit resized();
}

void BracketCanvas::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PaintItem& item : items_) {
        switch (item.kind) {
        case PaintItem::Kind::Rect: {
            const QRectF r(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
            if (!item.fill.isEmpty())
                painter.fillRect(r, QColor(item.fill));
            painter.setPen(QPen(QColor(item.colour), item.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case PaintItem::Kind::Line:
            painter.setPen(QPen(QColor(item.colour), item.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
            break;
        case PaintItem::Kind::Text: {
            QFont font(item.font_family);
            font.setPointSize(item.font_points);
            painter.setFont(font);
            painter.setPen(QColor(item.colour));
            // A box far wider than any label, centred on the anchor point.
            const QRectF box(item.x1 - 2000, item.y1 - 100, 4000, 200);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, item.text);
            break;
        }
        }
    }
}

} // namespace taviro
