#pragma once
// Editable combo boxes whose text is what the user typed: matching entries
// are offered in a popup, but nothing is completed into the text.

#include <QString>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QCompleter;
class QObject;

namespace taviro {

// Replaces the box's inline completion by a popup of the entries that start
// with (or, with Qt::MatchContains, contain) the typed text, letter case
// ignored. Picking one from the popup sets it; leaving the box keeps the text
// as typed. A click outside the open popup closes it and still reaches what
// was clicked (focus moves there), so the next keys go where the user looks.
// Call after the box is editable; a second call only changes how entries are
// matched.
void offer_entries_in_popup(QComboBox* box, Qt::MatchFlags filter = Qt::MatchStartsWith);

// The completer behind that popup, made on first use (the first text typed,
// or this call); null for a box that offers no popup.
QCompleter* entry_popup(QComboBox* box);

// Runs `made` with that popup once it is made: at once when it exists, or
// when it is first needed (the first text typed, or entry_popup).
void when_entry_popup_made(QComboBox* box, std::function<void(QCompleter*)> made);

// Boxes that make their list window when first opened say so once made
// (make_list_on_demand) and call list_made when they make it; until then
// when_list_made keeps its work waiting. For any other box it runs at once.
void make_list_on_demand(QComboBox* box);
void list_made(QComboBox* box);
void when_list_made(QComboBox* box, std::function<void(QAbstractItemView*)> made);

// Runs `picked` (while `context` lives) whenever an entry is picked from
// that popup, made now or later.
void on_popup_pick(QComboBox* box, QObject* context, const std::function<void()>& picked);

// What the box stands for: when the text shown is one of its entries and
// that entry carries a value (Qt::UserRole: the engine's own word, a path),
// the value; otherwise the text as shown or typed. Entries may be shown in
// the interface language while their value stays the engine's word.
QString chosen_value(const QComboBox* box);

// Shows the entry whose value is `value` (its text in the current language),
// or, when no entry has that value, `value` itself as typed text.
void show_value(QComboBox* box, const QString& value);

// Keeps what the box shows across a change of its entries' texts (a new
// language, a refilled list): an entry that was shown is shown again in its
// new text; typed text stays as typed. Runs `change` with the box's signals
// blocked.
template <typename Change>
void keep_choice(QComboBox* box, Change&& change);

namespace detail {
struct ShownChoice {
    bool entry = false; // the text was an entry's
    QString text;
    QString value;
};
ShownChoice shown_choice(const QComboBox* box);
void restore_choice(QComboBox* box, const ShownChoice& shown);
} // namespace detail

template <typename Change>
void keep_choice(QComboBox* box, Change&& change)
{
    const detail::ShownChoice shown = detail::shown_choice(box);
    change();
    detail::restore_choice(box, shown);
}

} // namespace taviro
