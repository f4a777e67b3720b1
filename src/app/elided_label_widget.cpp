/*
 * Painting, the elided test and the tooltip all go through shown_text(), which cuts the full text
 * to the current contents width on demand, so no cut copy is kept. The tooltip is stored state, so
 * it is worked out again after a new name, a resize, or a font or style change.
 */
#include "app/elided_label_widget.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace taviro {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::set_name(const QString& name)
{
    setText(name);
    update_tooltip();
    if (follows_text_)
        updateGeometry();
}

void ElidedLabel::set_follows_text(bool follows)
{
    follows_text_ = follows;
    updateGeometry();
}

QString ElidedLabel::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool ElidedLabel::elided() const
{
    return shown_text() != text();
}

QSize ElidedLabel::sizeHint() const
{
    // Ten average characters unless it follows its text: the layout sets the real width.
    const QMargins m = contentsMargins();
    // With a text advance of 200 and no margins, the following hint is 201, or 150 under a maximum
    // width of 150, where the name is then cut.
    const int wanted = follows_text_ ? fontMetrics().horizontalAdvance(text()) + 1 : fontMetrics().averageCharWidth() * 10;
    return {std::min(wanted + m.left() + m.right(), maximumWidth()), fontMetrics().height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // Room for the ellipsis alone, so a layout can squeeze the label below its text width.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          shown_text(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    update_tooltip();
}

bool ElidedLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // Another font changes what fits.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        update_tooltip();
    return handled;
}

void ElidedLabel::update_tooltip()
{
    // An empty tooltip removes the one left by a longer name.
    setToolTip(elided() ? text() : QString());
}

} // namespace taviro
