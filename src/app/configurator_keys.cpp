// The main window's keys: Ctrl+S saves, Ctrl+Tab and Ctrl+Shift+Tab walk the
// pages, Delete removes the selected rows of the ScreenPacks table, Enter
// presses the focused button.
#include "app/taviro_configurator.h"

#include "app/window_keys_ui.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>
#include <QTreeView>

namespace taviro {

namespace {

QShortcut* shortcut(QWidget* parent, const QList<QKeySequence>& keys, Qt::ShortcutContext context)
{
    auto* s = new QShortcut(parent);
    s->setKeys(keys);
    s->setContext(context);
    return s;
}

} // namespace

void TaviroConfigurator::install_keyboard_shortcuts()
{
    connect(shortcut(root, {QKeySequence(Qt::CTRL | Qt::Key_S)}, Qt::WindowShortcut), &QShortcut::activated, this,
            [this] { top_action(QStringLiteral("Save")); });
    connect(shortcut(root, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, Qt::WindowShortcut), &QShortcut::activated, this,
            [this] { step_page(1); });
    // Shift turns Tab into Backtab on most systems; both forms are taken.
    connect(shortcut(root, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                     Qt::WindowShortcut),
            &QShortcut::activated, this, [this] { step_page(-1); });

    // The same as the page's Delete button (which asks nothing either); the
    // Characters and Stages pages install their own.
    const QList<QKeySequence> del{QKeySequence(QKeySequence::Delete)};
    if (sp_tree)
        connect(shortcut(sp_tree, del, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] { delete_screenpack(); });

    install_enter_presses_buttons(this);
}

void TaviroConfigurator::step_page(int step)
{
    const qsizetype count = PAGE_NAMES.size();
    const qsizetype at = PAGE_NAMES.indexOf(_current_tab);
    const qsizetype next = ((at < 0 ? 0 : at) + step % count + count) % count;
    switch_tab(PAGE_NAMES[next]);
}

} // namespace taviro
