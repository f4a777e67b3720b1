/*
 * Hooks keyboard handling into Qt: a window shortcut for Escape, an application-wide event filter
 * for Enter, and style-sheet text for the focus ring. The two Tab-order functions share helpers,
 * one collecting a block's focusable widgets from the window's focus chain, the other relinking
 * them behind a chosen widget. They work on the chain as it stands at the call, so widgets added
 * afterwards are not covered.
 */
#include "app/window_keys_ui.h"

#include "app/palette.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace taviro {

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Keypad Enter arrives with KeypadModifier set, so that bit is masked out; Ctrl+Enter and
        // the like pass through, and holding the key down clicks once.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        // A dialog's auto-default buttons answer Enter on their own.
        if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
            return false;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void close_on_escape(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

void install_enter_presses_buttons(QObject* owner)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new EnterPressesButtons(owner));
}

QString focus_ring_rules()
{
    // A single arg() replaces both %1 markers, so the outline and the border share one colour.
    return QStringLiteral(
               "QPushButton:focus, QToolButton:focus, QCheckBox:focus, QRadioButton:focus { outline: 2px solid %1; }"
               "QComboBox:focus, QLineEdit:focus, QSpinBox:focus, QTreeView:focus, QTableView:focus,"
               " QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid %1; }")
        .arg(QLatin1String(FOCUS_RING));
}

namespace {

// The widgets of `block` that take the focus, in their window's Tab order.
QList<QWidget*> focus_members(QWidget* block)
{
    QWidget* window = block->window();
    QList<QWidget*> members;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if ((w == block || block->isAncestorOf(w)) && w->focusPolicy() != Qt::NoFocus)
            members << w;
    return members;
}

// Each placed member becomes the next anchor: with `last` L and members A, B it links L to A, then
// A to B, which keeps their relative order.
void place_after(QWidget* last, const QList<QWidget*>& members)
{
    for (QWidget* member : members) {
        QWidget::setTabOrder(last, member);
        last = member;
    }
}

} // namespace

void keep_last_in_tab_order(QWidget* block)
{
    // Only widgets that take the focus can be placed in the order.
    QWidget* window = block->window();
    const QList<QWidget*> members = focus_members(block);
    // The focus chain is a ring, so the widget before the window is the last one; arriving back at
    // the window means nothing else takes the focus.
    QWidget* last = window->previousInFocusChain();
    while (last != window && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    // When the last focusable widget belongs to the block, the order is left alone, since a member
    // cannot serve as its own anchor.
    if (members.isEmpty() || last == window || members.contains(last))
        return;
    place_after(last, members);
}

void place_in_tab_order_after(QWidget* block, QWidget* anchor)
{
    const QList<QWidget*> anchors = focus_members(anchor);
    const QList<QWidget*> members = focus_members(block);
    if (!anchors.isEmpty() && !members.isEmpty())
        place_after(anchors.last(), members);
}

} // namespace taviro
