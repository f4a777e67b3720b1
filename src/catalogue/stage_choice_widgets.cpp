#include "catalogue/stage_choice_widgets.h"

#include "app/typed_text_widgets.h"
#include "catalogue/stage_choice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QStyle>

namespace taviro {

QString elide_stage_entry(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QLatin1String separator(STAGE_SEPARATOR);
    // The last separator, as the path is read (a name may hold one).
    const qsizetype at = text.lastIndexOf(separator);
    if (at < 0)
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString head = text.left(at + separator.size());
    const QString path = text.mid(at + separator.size());
    const int room = width - metrics.horizontalAdvance(head);
    const QString ellipsis(QChar(0x2026));
    if (room <= metrics.horizontalAdvance(ellipsis))
        return head + ellipsis;
    return head + metrics.elidedText(path, Qt::ElideMiddle, room);
}

QString StageEntryDelegate::shown_text(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    return copy.text;
}

void StageEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    // The room the style leaves for the text inside the item.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    int width = option->rect.width() - 2 * margin;
    if (option->features.testFlag(QStyleOptionViewItem::HasDecoration))
        width -= option->decorationSize.width() + margin;
    option->text = elide_stage_entry(option->text, option->fontMetrics, width);
    // The name is never cut, even where it alone is wider than the list.
    option->textElideMode = Qt::ElideNone;
}

void elide_stage_paths(QComboBox* box)
{
    // The list and the typing popup get it when they are made (boxes may
    // make them only when first needed).
    auto* delegate = new StageEntryDelegate(box);
    when_list_made(box, [delegate](QAbstractItemView* list) { list->setItemDelegate(delegate); });
    when_entry_popup_made(box, [delegate](QCompleter* completer) { completer->popup()->setItemDelegate(delegate); });
}

} // namespace taviro
