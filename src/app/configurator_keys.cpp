// The main window's keys: Ctrl+S saves, Ctrl+Tab and Ctrl+Shift+Tab walk the
// pages, Enter presses the focused button; each page with a table installs its
// own Delete.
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

    // The same as the page's Delete button (which asks nothing either); the
    // Characters and Stages pages install their own.
    const QList<QKeySequence> del{QKeySequence(QKeySequence::Delete)};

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
