/*
 * Gives an editable combo box a completer that filters the given choices as the user types; the
 * box owns the completer.
 */
#include "choice_box_widgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QListView>

namespace taviro {

void offer_matching_choices(QComboBox* box, QAbstractItemModel* choices)
{
    // Only an editable box has a text field to complete in.
    if (!box || !box->isEditable())
        return;
    auto* completer = new QCompleter(choices, box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    // A popup of suggestions: inline completion would change the typed text.
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // The choices need not be in alphabetical order, so the completer must not rely on sorting.
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(15);
    box->setCompleter(completer);
    // Equal row heights spare the popup measuring every entry of a long list.
    if (auto* list = qobject_cast<QListView*>(completer->popup()))
        list->setUniformItemSizes(true);
}

} // namespace taviro
