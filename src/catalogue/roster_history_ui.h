#pragma once
// Undo and redo of roster edits. Both tables live in one file, so the roster
// has one history, shared by the Characters and Stages pages: each edit made
// through Roster::edit is a step. Save marks the steps' place as the saved
// one (the history stays, so an edit saved by mistake can still be taken
// back and saved again); reading the roster anew starts a new history.
// The file counts as edited (the title's asterisk) whenever the steps
// between the saved place and the current one change its lines.

#include <QObject>

class QAbstractButton;
class QUndoStack;
class QWidget;

namespace taviro {

class Roster;

class RosterHistory : public QObject {
    Q_OBJECT
public:
    // The roster's history, made with it on first use.
    static RosterHistory* of(Roster& roster);

    QUndoStack* stack() const { return stack_; }
    void undo();
    void redo();
    // Steps' names in the current language (the buttons' tooltips use them).
    void relabel();

    // Undo and Redo for a page: the shortcuts (Ctrl+Z; Ctrl+Shift+Z, and
    // Ctrl+Y where the platform uses it) while `page` is shown, and the
    // two buttons, which rest when there is nothing to take back or redo.
    void attach(QWidget* page, QAbstractButton* undo_button, QAbstractButton* redo_button);

signals:
    // A step was taken back or done again, or the names changed.
    void labels_changed();

private:
    explicit RosterHistory(Roster& roster);
    // Tells the document whether its lines are those of the saved file.
    void follow_index();
    void reset();

    Roster& roster_;
    QUndoStack* stack_;
    bool resetting_ = false;
};

} // namespace taviro
