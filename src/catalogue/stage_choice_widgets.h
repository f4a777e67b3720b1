#pragma once
// Stage entries ("<name>  |  <path>") in a list too narrow for them: the
// path gives way, the name stays whole; the entry's tooltip is the whole text.

#include <QStyledItemDelegate>

class QComboBox;
class QFontMetrics;

namespace taviro {

// `text` shortened to `width` pixels: the path of a stage entry is elided in
// its middle, so its start and its file name stay; the name and the separator
// stay whole even where nothing of the path fits. Text without the separator
// is elided at its end.
QString elide_stage_entry(const QString& text, const QFontMetrics& metrics, int width);

class StageEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text an entry is drawn with in `option`'s rectangle.
    QString shown_text(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Gives the box's list and its typing popup the stage delegate, as they are
// made (at once, or when the box makes them on demand).
void elide_stage_paths(QComboBox* box);

} // namespace taviro
