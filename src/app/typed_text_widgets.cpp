#include "app/typed_text_widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QWindow>
#include <utility>
#include <vector>

namespace taviro {

namespace {

// A popup closes on a press outside it and swallows that press: the field
// clicked next to it would not get the focus, and the keys typed next would
// still go to the box the popup belongs to. This filter closes the popup and
// hands the press on to whatever lies under the pointer, as if no popup had
// been open. The popup is marked so that the platform does not hand the same
// press on a second time.
class ClickThroughPopup : public QObject {
public:
    ClickThroughPopup(QWidget* popup, QWidget* owner)
        : QObject(popup)
        , popup_(popup)
        , owner_(owner)
    {
        popup->setAttribute(Qt::WA_NoMouseReplay);
        look_first();
    }

    // The completer installs its own filter again whenever its model is set;
    // this one has to see the press before it.
    void look_first()
    {
        popup_->removeEventFilter(this);
        popup_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* popup = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (!popup->isVisible() || popup->rect().contains(popup->mapFromGlobal(global)))
            return false;
        popup->hide();
        QWidget* target = QApplication::widgetAt(global);
        if (!target && owner_) {
            // The screen may not know a window larger than itself.
            QWidget* window = owner_->window();
            if (window->isVisible() && window->geometry().contains(global)) {
                const QPoint inside = window->mapFromGlobal(global);
                target = window->childAt(inside);
                if (!target)
                    target = window;
            }
        }
        if (!target || target->window() == popup->window())
            return true;
        QWidget* top = target->window();
        // A modal window elsewhere keeps the press from the windows it blocks.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top && !modal->isAncestorOf(top))
            return true;
        QWindow* handle = top->windowHandle();
        if (!handle)
            return true;
        if (!top->isActiveWindow())
            top->activateWindow();
        const QPointF local = handle->mapFromGlobal(press->globalPosition());
        // Sent at once (no nested event loop waits on this popup), so the
        // button's release that follows finds the press already delivered.
        QMouseEvent again(QEvent::MouseButtonPress, local, local, press->globalPosition(), press->button(), press->buttons(),
                          press->modifiers(), press->pointingDevice());
        QCoreApplication::sendEvent(handle, &again);
        return true;
    }

private:
    QWidget* popup_;
    QPointer<QWidget> owner_;
};

QString value_at(const QComboBox* box, int index)
{
    const QVariant value = box->itemData(index, Qt::UserRole);
    return value.isValid() ? value.toString() : box->itemText(index);
}

// The entry whose text is shown, or -1 when the text is typed.
int shown_entry(const QComboBox* box)
{
    const QString text = box->currentText();
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == text)
        return current;
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

namespace {

const char ENTRY_FILTER[] = "taviro_entry_filter";

// What is to be done with something a box makes on demand (its list, its
// entry popup) once it is made; a child of the box, named for what it
// waits for, until then.
class WaitingWork : public QObject {
public:
    using QObject::QObject;
    std::vector<std::function<void(QObject*)>> work;
};

const char ENTRY_POPUP_WAITING[] = "entry_popup_waiting";
const char LIST_WAITING[] = "list_waiting";
const char LIST_ON_DEMAND[] = "taviro_list_on_demand";

void wait_for(QObject* owner, const char* what, std::function<void(QObject*)> work)
{
    auto* waiting = static_cast<WaitingWork*>(owner->findChild<QObject*>(QLatin1String(what), Qt::FindDirectChildrenOnly));
    if (!waiting) {
        waiting = new WaitingWork(owner);
        waiting->setObjectName(QLatin1String(what));
    }
    waiting->work.push_back(std::move(work));
}

void run_waiting(QObject* owner, const char* what, QObject* made)
{
    QObject* found = owner->findChild<QObject*>(QLatin1String(what), Qt::FindDirectChildrenOnly);
    if (!found)
        return;
    auto* waiting = static_cast<WaitingWork*>(found);
    for (const auto& work : std::exchange(waiting->work, {}))
        work(made);
    delete waiting;
}

} // namespace

QCompleter* entry_popup(QComboBox* box)
{
    if (!box)
        return nullptr;
    if (auto* existing = box->findChild<QCompleter*>(QStringLiteral("entry_popup"), Qt::FindDirectChildrenOnly))
        return existing;
    const QVariant filter = box->property(ENTRY_FILTER);
    QLineEdit* edit = box->lineEdit();
    if (!filter.isValid() || !edit)
        return nullptr;
    auto* completer = new QCompleter(box);
    completer->setObjectName(QStringLiteral("entry_popup"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchFlags(filter.toInt()));
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(15);
    if (auto* list = qobject_cast<QListView*>(completer->popup()))
        list->setUniformItemSizes(true); // thousands of characters
    auto* click_through = new ClickThroughPopup(completer->popup(), box);
    click_through->setObjectName(QStringLiteral("click_through"));
    completer->setWidget(edit);
    completer->setModel(box->model());
    click_through->look_first();
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), edit, [edit](const QString& entry) {
        edit->setText(entry);
        edit->setCursorPosition(entry.size());
    });
    run_waiting(box, ENTRY_POPUP_WAITING, completer);
    return completer;
}

void when_entry_popup_made(QComboBox* box, std::function<void(QCompleter*)> made)
{
    if (!box)
        return;
    if (auto* existing = box->findChild<QCompleter*>(QStringLiteral("entry_popup"), Qt::FindDirectChildrenOnly))
        made(existing);
    else
        wait_for(box, ENTRY_POPUP_WAITING, [made = std::move(made)](QObject* popup) { made(static_cast<QCompleter*>(popup)); });
}

void make_list_on_demand(QComboBox* box)
{
    box->setProperty(LIST_ON_DEMAND, true);
}

void list_made(QComboBox* box)
{
    if (!box->property(LIST_ON_DEMAND).toBool())
        return;
    box->setProperty(LIST_ON_DEMAND, false);
    run_waiting(box, LIST_WAITING, box->view());
}

void when_list_made(QComboBox* box, std::function<void(QAbstractItemView*)> made)
{
    if (!box)
        return;
    if (!box->property(LIST_ON_DEMAND).toBool())
        made(box->view());
    else
        wait_for(box, LIST_WAITING, [made = std::move(made)](QObject* list) { made(static_cast<QAbstractItemView*>(list)); });
}

void offer_entries_in_popup(QComboBox* box, Qt::MatchFlags filter)
{
    QLineEdit* edit = box ? box->lineEdit() : nullptr;
    if (!edit)
        return;
    const bool offered = box->property(ENTRY_FILTER).isValid();
    box->setProperty(ENTRY_FILTER, int(filter));
    if (auto* existing = box->findChild<QCompleter*>(QStringLiteral("entry_popup"), Qt::FindDirectChildrenOnly))
        existing->setFilterMode(filter);
    if (offered)
        return;
    // Without a completer of its own the box also stops matching the typed
    // text to an entry of another letter case when editing ends.
    edit->setCompleter(nullptr);
    // The popup itself is made when it is first needed: a window full of
    // boxes shows sooner.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box](const QString& text) {
        QCompleter* completer = entry_popup(box);
        if (!completer)
            return;
        // The box's list may have been replaced since (a shared model, a refill).
        if (completer->model() != box->model()) {
            completer->setModel(box->model());
            if (QObject* click_through = completer->popup()->findChild<QObject*>(QStringLiteral("click_through")))
                static_cast<ClickThroughPopup*>(click_through)->look_first();
        }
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
}

void on_popup_pick(QComboBox* box, QObject* context, const std::function<void()>& picked)
{
    if (!box || !box->lineEdit())
        return;
    when_entry_popup_made(box, [context = QPointer<QObject>(context), picked](QCompleter* completer) {
        if (context)
            QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), context, picked);
    });
}

QString chosen_value(const QComboBox* box)
{
    const int entry = shown_entry(box);
    return entry >= 0 ? value_at(box, entry) : box->currentText();
}

void show_value(QComboBox* box, const QString& value)
{
    int index = box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->setEditText(box->itemText(index));
    } else if (box->isEditable()) {
        box->setEditText(value);
    }
}

namespace detail {

ShownChoice shown_choice(const QComboBox* box)
{
    const int entry = shown_entry(box);
    return {entry >= 0, box->currentText(), entry >= 0 ? value_at(box, entry) : QString()};
}

void restore_choice(QComboBox* box, const ShownChoice& shown)
{
    const QSignalBlocker block(box);
    if (shown.entry) {
        // The same text with the same value first (two entries may share a
        // value), else the entry of that value under its new text.
        int index = box->findText(shown.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0 || value_at(box, index) != shown.value)
            index = box->findData(shown.value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            box->setCurrentIndex(index);
            if (box->isEditable())
                box->setEditText(box->itemText(index));
            return;
        }
    }
    if (box->isEditable())
        box->setEditText(shown.text);
}

} // namespace detail

} // namespace taviro
