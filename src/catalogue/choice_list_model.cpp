/*
 * Serves pairs of shown text and working value to views as a flat, read-only list, and turns stage
 * choice texts into such pairs.
 */
#include "catalogue/choice_list_model.h"

#include "catalogue/stage_choice.h"
#include "i18n/translations.h"

#include <QStringList>

namespace taviro {

void ChoiceListModel::set_choices(std::vector<Choice> choices)
{
    // The swap has to stay between these two calls, or attached views would keep indexes into the
    // old entries.
    beginResetModel();
    choices_ = std::move(choices);
    endResetModel();
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry, and entries have no children.
    return parent.isValid() ? 0 : int(choices_.size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Choice& choice = choices_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return choice.text;
    case Qt::UserRole:
        return choice.value;
    default:
        return {};
    }
}

std::vector<Choice> stage_choice_entries(const QStringList& stage_choices)
{
    std::vector<Choice> entries;
    entries.reserve(size_t(stage_choices.size()));
    for (const QString& text : stage_choices) {
        // Only the shown text is translated; the value stays "random" in every language.
        if (text == QLatin1String("random"))
            entries.push_back({t(QStringLiteral("stage_random")), text});
        else
            entries.push_back({text, stage_path_from_choice(text)});
    }
    return entries;
}

} // namespace taviro
