// The main window's keys: Ctrl+S saves, Ctrl+Tab and Ctrl+Shift+Tab walk the
// pages, Delete removes the selected rows of the Characters and Stages tables
// (the ScreenPacks page keeps its own), Enter presses the focused button.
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
            [this] { save_all(); });
    connect(shortcut(root, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, Qt::WindowShortcut), &QShortcut::activated, this,
            [this] { step_page(1); });
    // Shift turns Tab into Backtab on most systems; both forms are taken.
    connect(shortcut(root, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                     Qt::WindowShortcut),
            &QShortcut::activated, this, [this] { step_page(-1); });

    // The same as each page's Delete button (which asks nothing either).
    const QList<QKeySequence> del{QKeySequence(QKeySequence::Delete)};
    if (char_tree)
        connect(shortcut(char_tree, del, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] { delete_items(char_tree); });
    if (stage_tree)
        connect(shortcut(stage_tree, del, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] { delete_items(stage_tree); });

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
