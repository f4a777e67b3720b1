/*
 * Records roster edits on an undo stack and keeps the document's modified flag and the undo and
 * redo buttons in step with it. An edit arrives through Roster::edited when it has already been
 * made and is pushed as a step; undo and redo then replay its change on the roster. Each move of
 * the stack's index first recomputes the flag, then emits labels_changed, which refreshes the
 * attached buttons.
 */
#include "roster_history_ui.h"

#include "catalogue/roster.h"
#include "i18n/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>

namespace taviro {

namespace {

// One change serves both directions: the flag passed to apply_change is true to take it back,
// false to make it again.
class RosterStep : public QUndoCommand {
public:
    RosterStep(Roster& roster, std::shared_ptr<const RosterChange> change, const QString& what_key)
        : roster_(roster)
        , change_(std::move(change))
        , what_key_(what_key)
    {
        relabel();
    }

    void undo() override { roster_.apply_change(*change_, true); }
    void redo() override
    {
        // Pushed after the edit was made: only a later redo makes it again.
        if (done_) {
            done_ = false;
            return;
        }
        roster_.apply_change(*change_, false);
    }
    bool changes_lines() const { return change_->changes_lines(); }
    // The key is kept besides the text, so the name can be looked up again in another language.
    void relabel() { setText(t(what_key_)); }

private:
    Roster& roster_;
    std::shared_ptr<const RosterChange> change_;
    QString what_key_;
    bool done_ = true;
};

QList<QKeySequence> keys(QKeySequence::StandardKey standard, const QKeySequence& required)
{
    QList<QKeySequence> out = QKeySequence::keyBindings(standard);
    // The required key goes last, so a platform binding stays the primary one that shortcut()
    // returns for the tooltips.
    if (!out.contains(required))
        out << required;
    return out;
}

} // namespace

RosterHistory* RosterHistory::of(Roster& roster)
{
    // The constructor makes the history a child of the roster, so this finds it again; a second
    // history would record every edit twice.
    if (auto* found = roster.findChild<RosterHistory*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new RosterHistory(roster);
}

RosterHistory::RosterHistory(Roster& roster)
    : QObject(&roster)
    , roster_(roster)
    , stack_(new QUndoStack(this))
{
    connect(&roster, &Roster::edited, this, [this](std::shared_ptr<const RosterChange> change, const QString& what_key) {
        stack_->push(new RosterStep(roster_, std::move(change), what_key));
    });
    connect(&roster, &Roster::history_reset, this, &RosterHistory::reset);
    // Moving the clean mark does not emit indexChanged, so follow_index() does not run on a save.
    connect(&roster, &Roster::saved, stack_, &QUndoStack::setClean);
    connect(stack_, &QUndoStack::indexChanged, this, [this] {
        follow_index();
        emit labels_changed();
    });
}

void RosterHistory::undo()
{
    stack_->undo();
}

void RosterHistory::redo()
{
    stack_->redo();
}

void RosterHistory::reset()
{
    // clear() emits indexChanged with index and clean index both 0; follow_index() would then mark
    // the document unmodified before the test below reads its flag.
    resetting_ = true;
    stack_->clear();
    resetting_ = false;
    // Edits made before now are no steps: going back never reaches the saved file.
    if (roster_.document()->modified())
        stack_->resetClean();
    emit labels_changed();
}

void RosterHistory::follow_index()
{
    if (resetting_)
        return;
    const int clean = stack_->cleanIndex();
    const int index = stack_->index();
    // The clean index is negative when no place on the stack matches the file, as after
    // resetClean(), or when a new edit discards the undone steps that led to the saved place.
    bool edited = clean < 0;
    // Command i leads from index i to i + 1, so clean 2 and index 5 check commands 2, 3 and 4, and
    // so do clean 5 and index 2.
    for (int i = std::min(clean, index); !edited && i < std::max(clean, index); ++i)
        if (const auto* step = dynamic_cast<const RosterStep*>(stack_->command(i)); step && step->changes_lines())
            edited = true;
    roster_.document()->set_modified(edited);
}

void RosterHistory::relabel()
{
    // command() returns a const pointer, but renaming a step needs a mutable one. The index stays
    // put, so labels_changed has to be emitted by hand.
    for (int i = 0; i < stack_->count(); ++i)
        if (auto* step = dynamic_cast<RosterStep*>(const_cast<QUndoCommand*>(stack_->command(i))))
            step->relabel();
    emit labels_changed();
}

void RosterHistory::attach(QWidget* page, QAbstractButton* undo_button, QAbstractButton* redo_button)
{
    auto* undo_action = new QAction(page);
    undo_action->setObjectName(QStringLiteral("act_undo"));
    undo_action->setShortcuts(keys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    auto* redo_action = new QAction(page);
    redo_action->setObjectName(QStringLiteral("act_redo"));
    redo_action->setShortcuts(keys(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    for (QAction* action : {undo_action, redo_action}) {
        // Only the page on show answers: the other roster page has the same keys.
        action->setShortcutContext(Qt::WindowShortcut);
        page->addAction(action);
    }
    connect(undo_action, &QAction::triggered, this, &RosterHistory::undo);
    connect(redo_action, &QAction::triggered, this, &RosterHistory::redo);
    connect(undo_button, &QAbstractButton::clicked, this, &RosterHistory::undo);
    connect(redo_button, &QAbstractButton::clicked, this, &RosterHistory::redo);
    const auto follow = [this, undo_action, redo_action, undo_button, redo_button] {
        const QString undo_keys = undo_action->shortcut().toString(QKeySequence::NativeText);
        const QString redo_keys = redo_action->shortcut().toString(QKeySequence::NativeText);
        for (auto [action, button, can, text, tip, none, shortcut] :
             {std::tuple{undo_action, undo_button, stack_->canUndo(), stack_->undoText(), "undo_tip", "undo_none", undo_keys},
              std::tuple{redo_action, redo_button, stack_->canRedo(), stack_->redoText(), "redo_tip", "redo_none", redo_keys}}) {
            action->setEnabled(can);
            button->setEnabled(can);
            button->setToolTip(can ? t(QString::fromLatin1(tip), {{QStringLiteral("action"), text}, {QStringLiteral("keys"), shortcut}})
                                   : t(QString::fromLatin1(none), {{QStringLiteral("keys"), shortcut}}));
            button->setAccessibleDescription(button->toolTip());
        }
    };
    // With the button as context, the connection ends when it is destroyed; the history belongs to
    // the roster, not to the page.
    connect(this, &RosterHistory::labels_changed, undo_button, follow);
    connect(stack_, &QUndoStack::cleanChanged, undo_button, follow);
    // No signal has come yet, so the first state is set here.
    follow();
}

} // namespace taviro
