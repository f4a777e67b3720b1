#include "app/typed_text_widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>

namespace taviro {

void offer_entries_in_popup(QComboBox* box, Qt::MatchFlags filter)
{
    QLineEdit* edit = box ? box->lineEdit() : nullptr;
    if (!edit)
        return;
    if (auto* existing = box->findChild<QCompleter*>(QStringLiteral("entry_popup"), Qt::FindDirectChildrenOnly)) {
        existing->setFilterMode(filter);
        return;
    }
    // Without a completer of its own the box also stops matching the typed
    // text to an entry of another letter case when editing ends.
    edit->setCompleter(nullptr);
    auto* completer = new QCompleter(box);
    completer->setObjectName(QStringLiteral("entry_popup"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(filter);
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(15);
    if (auto* list = qobject_cast<QListView*>(completer->popup()))
        list->setUniformItemSizes(true); // thousands of characters
    completer->setWidget(edit);
    QObject::connect(edit, &QLineEdit::textEdited, completer, [box, completer](const QString& text) {
        // The box's list may have been replaced since (a shared model, a refill).
        if (completer->model() != box->model())
            completer->setModel(box->model());
        completer->setCompletionColumn(box->modelColumn());
        if (text.isEmpty()) {
            completer->popup()->hide();
            return;
        }
        completer->setCompletionPrefix(text);
        if (completer->completionCount() > 0)
            completer->complete();
        else
            completer->popup()->hide();
    });
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), edit, [edit](const QString& entry) {
        edit->setText(entry);
        edit->setCursorPosition(entry.size());
    });
}

} // namespace taviro
