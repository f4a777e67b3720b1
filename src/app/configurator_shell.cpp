// Start-up, the main window with its bars, page switching and the four
// whole-program actions (Save, Play, Browse, Load All).
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "app/engine_launcher.h"
#include "app/workspace.h"
#include "engine_config/video_settings_page.h"
#include "screenpacks/screenpacks_page.h"
#include "versus/quick_versus_page.h"
#include "app/palette.h"
#include "app/bottom_bar_widget.h"
#include "app/top_bar_widget.h"
#include "app/settings_file.h"
#include "app/window_keys_ui.h"
#include "catalogue/roster_resolver.h"
#include "i18n/languages.h"
#include "common/row_table_model.h"
#include "common/tree_listing.h"
#include "i18n/translations.h"
#include "tournament/tournament_page.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringListModel>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <system_error>

namespace taviro {

namespace {

QString same_folder_key(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

TaviroConfigurator::TaviroConfigurator(QMainWindow* root_window, const QString& program_dir, const QString& locale_name,
                                       std::mt19937 random, Dialogs& dialog_seam, StartUpLoad load)
    : root(root_window)
    , _current_tab(QStringLiteral("Quick Versus"))
    , program_folder(program_dir)
    , system_locale(locale_name)
    , rng(random)
    , dialogs(dialog_seam)
{
    root->setWindowTitle(QString::fromUtf8(APP_TITLE_BASE));
    root->resize(1280, 850);
    root->setMinimumSize(1000, 650);
    root->setStyleSheet(QStringLiteral("QMainWindow { background: %1; }").arg(QLatin1String(BG_DARK)));

    ws = new Workspace(this);
    launcher = new EngineLauncher(this);
    connect(launcher, &EngineLauncher::running_changed, this, [this] { update_launch_buttons(); });
    connect(ws, &Workspace::browse_requested, this, [this] { browse_executable(); });
    connect(ws, &Workspace::settings_changed, this, [this] { save_settings(); });
    connect(ws, &Workspace::settings_save_requested, this, [this](QString* failure) {
        QString reason;
        if (!save_settings(&reason) && failure)
            *failure = QDir::toNativeSeparators(settings_file) + QStringLiteral(": ") + reason;
    });
    settings_file = QDir(program_folder).filePath(QString::fromLatin1(SETTINGS_FILE_NAME));

    start_up_deferred = load == StartUpLoad::AfterFirstPaint;
    auto_detect_folder();
    // The engine folder is read while the settings file is and the window built.
    if (start_up_deferred)
        start_load_prefetch();
    load_settings();
    if (start_up_deferred)
        give_load_prefetch_inputs();
    setup_style();
    build_ui();
    apply_language();
    watch_unsaved_changes();
    install_keyboard_shortcuts();
    update_first_start_banner();
    if (load == StartUpLoad::Immediate) {
        complete_start_up();
        return;
    }
    root->installEventFilter(this);
    // Should the window never be painted (started minimised), load anyway.
    QTimer::singleShot(1000, this, [this] { complete_start_up(); });
}

bool TaviroConfigurator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == root && !start_up_complete && (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)) {
        root->removeEventFilter(this);
        // Queued, so the paint in progress reaches the screen first.
        QTimer::singleShot(0, this, [this] { complete_start_up(); });
    }
    return QObject::eventFilter(watched, event);
}

void TaviroConfigurator::complete_start_up()
{
    if (start_up_complete)
        return;
    start_up_complete = true;
    if (start_up_deferred) {
        // Load All fills the music list; without an engine folder it does not run.
        if (ws->base_path.isEmpty())
            versus_page->refresh_music_list(true);
    }
    if (!ws->base_path.isEmpty())
        load_all(true);
    screenpacks_page_->restore_screenpack_ui();
}

TaviroConfigurator::~TaviroConfigurator() = default;

void TaviroConfigurator::setup_style()
{
    const QString sheet = QStringLiteral(
        "QTreeView, QTableView { background: #111; alternate-background-color: #161616; color: #ddd; border: 1px solid #333;"
        "  selection-background-color: %1; selection-color: white; outline: 0; }"
        "QTreeView::item { height: 22px; }"
        "QTreeView::item:selected, QTableView::item:selected { background: %1; color: white; }"
        "QHeaderView::section { background: #333; color: white; border: 0; border-right: 1px solid #222; padding: 3px 6px; }"
        "QComboBox { background: white; color: #111; border: 1px solid #555; padding: 2px 6px; }"
        "QComboBox QAbstractItemView { background: white; color: #111; selection-background-color: %1; selection-color: white; }"
        "QLineEdit, QSpinBox { background: #111; color: %2; border: 1px solid #444; padding: 2px 4px; }"
        "QScrollBar:vertical { background: %3; width: 12px; margin: 0; }"
        "QScrollBar:horizontal { background: %3; height: 12px; margin: 0; }"
        "QScrollBar::handle { background: #444; min-height: 20px; min-width: 20px; border-radius: 3px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QToolTip { background: #222; color: white; border: 1px solid #444; }")
        .arg(QLatin1String(ACCENT), QLatin1String(FG_WHITE), QLatin1String(BG_DARK)) + focus_ring_rules();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(sheet);
}

void TaviroConfigurator::build_ui()
{
    auto* central = new QWidget(root);
    central->setObjectName(QStringLiteral("central"));
    central->setStyleSheet(QStringLiteral("#central { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    root->setCentralWidget(central);

    top_bar = new TopBar(central);
    connect(top_bar, &TopBar::page_chosen, this, [this](const QString& name) { switch_tab(name); });
    connect(top_bar, &TopBar::save_clicked, this, [this] { save_all(); });
    connect(top_bar, &TopBar::play_clicked, this, [this] { play_normal(); });
    outer->addWidget(top_bar);

    // Content area: the pages, built in their fixed order.
    content = new QWidget(central);
    content->setObjectName(QStringLiteral("content"));
    content->setStyleSheet(QStringLiteral("#content { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(0);
    outer->addWidget(content, 1);

    versus_page = new QuickVersusPage(page_context(), content);
    pages.insert(QStringLiteral("Quick Versus"), versus_page);
    connect(versus_page, &QuickVersusPage::guide_requested, this, [this](const QString& title, const QString& body) { _guide(title, body); });
    // With a deferred start-up the music list is filled once, after the first paint.
    if (!start_up_deferred)
        versus_page->refresh_music_list(true);
    build_characters_page();
    build_stages_page();
    screenpacks_page_ = new ScreenPacksPage(page_context(), content);
    pages.insert(QStringLiteral("ScreenPacks"), screenpacks_page_);
    // The top bar names the current screenpack, or says there is none.
    connect(screenpacks_page_, &ScreenPacksPage::screenpack_changed, this, [this](const QString& name) {
        const bool loaded = ws->active_motif_path && !ws->active_motif_path->isEmpty();
        top_bar->set_screenpack_name(loaded ? name : QString());
    });
    pages.insert(QStringLiteral("Taviro Config.ini"), new VideoSettingsPage(page_context(), content));
    // Built after the first paint with the start-up load: the window shows sooner.
    tournament_page_ = new TournamentPage(page_context(), [this] { return diff_var(); }, content,
                                          start_up_deferred ? TournamentPage::Build::AfterFirstPaint : TournamentPage::Build::Now);
    pages.insert(QStringLiteral("Tournament"), tournament_page_);
    for (const QString& name : PAGE_NAMES) {
        if (QWidget* page = pages.value(name)) {
            content_layout->addWidget(page, 1);
            page->hide();
        }
    }

    bottom_bar = new BottomBar(central);
    bottom_bar->set_exe_display(exe_display);
    connect(bottom_bar, &BottomBar::browse_clicked, this, [this] { browse_executable(); });
    connect(bottom_bar, &BottomBar::load_all_clicked, this, [this] { load_all(false); });
    connect(bottom_bar, &BottomBar::language_chosen, this, [this](const QString& code) { choose_language(code); });
    outer->addWidget(bottom_bar);

    switch_tab(QStringLiteral("Quick Versus"));
}

void TaviroConfigurator::update_title()
{
    // A leading asterisk marks roster edits that only Save writes.
    const QString marker = roster_modified() ? QStringLiteral("*") : QString();
    root->setWindowTitle(marker + QString::fromUtf8(APP_TITLE_BASE) + QStringLiteral("  [") + t(page_title_key(_current_tab)) + QLatin1Char(']'));
}

void TaviroConfigurator::switch_tab(const QString& name)
{
    for (QWidget* page : std::as_const(pages))
        page->hide();
    if (QWidget* page = pages.value(name))
        page->show();
    _current_tab = name;
    update_title();
    top_bar->set_current_page(name);
    if (name == QLatin1String("Quick Versus") || name == QLatin1String("Tournament")) {
        refresh_character_dropdowns();
        versus_page->refresh_music_list(false);
    }
    if (name == QLatin1String("ScreenPacks"))
        screenpacks_page_->restore_screenpack_ui();
}

PageContext TaviroConfigurator::page_context()
{
    return PageContext{root, dialogs, *ws, *launcher, rng};
}

QString TaviroConfigurator::diff_var() const
{
    return versus_page->diff_var();
}

bool TaviroConfigurator::launch_engine(const QStringList& args, bool report_errors)
{
    if (launcher->running())
        return false;
    const EngineLauncher::Launch launch = launcher->launch(args, ws->base_path);
    if (!launch.started() && report_errors)
        dialogs.error(root, t(QStringLiteral("launch_error")), launch.error);
    return launch.started();
}
void TaviroConfigurator::play_normal()
{
    if (ws->engine_folder_if_valid().isEmpty()) {
        dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return;
    }
    if (resolve_engine_executable(ws->base_path).isEmpty()) {
        report_missing_engine(page_context());
        return;
    }
    QStringList args;
    if (ws->active_motif_path && !ws->active_motif_path->isEmpty())
        args << QStringLiteral("-r") << *ws->active_motif_path;
    launch_engine(args);
}

void TaviroConfigurator::set_base_path(const QString& folder)
{
    const bool changed = !ws->base_path.isEmpty() && same_folder_key(folder) != same_folder_key(ws->base_path);
    ws->base_path = folder;
    if (changed)
        forget_roster();
    update_first_start_banner();
}

void TaviroConfigurator::set_exe_display(const QString& name)
{
    exe_display = name;
    if (bottom_bar)
        bottom_bar->set_exe_display(name);
}

void TaviroConfigurator::browse_executable()
{
    const QString file = dialogs.open_file(root, t(QStringLiteral("browse")), ws->base_path,
                                           QStringLiteral("Taviro (Taviro.exe Taviro);;") + t(QStringLiteral("filter_all")) + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    if (!settle_unsaved_roster(true))
        return;
    const QFileInfo info(file);
    set_base_path(info.absolutePath());
    set_exe_display(info.fileName());
    save_settings();
    load_all(false);
}

void TaviroConfigurator::auto_detect_folder()
{
    const QDir program(program_folder);
    QStringList candidates{program.absolutePath()};
    QDir parent = program;
    if (parent.cdUp())
        candidates << parent.absolutePath();
    for (const QString& folder : candidates) {
        if (!resolve_engine_executable(folder).isEmpty()) {
            set_base_path(folder);
            set_exe_display(engine_executable_display_name(folder));
            return;
        }
    }
}

LoadPrefetchInputs TaviroConfigurator::load_inputs() const
{
    return {ws->base_path, roster_code_page_choice(), ws->char_name_overrides, ws->stage_name_overrides};
}

void TaviroConfigurator::start_load_prefetch()
{
    const QString folder = ws->engine_folder_if_valid();
    if (folder.isEmpty())
        return;
    load_prefetch_folder = folder;
    load_prefetch_inputs = std::promise<LoadPrefetchInputs>();
    try {
        // One core is left to the window, which is being built meanwhile.
        const int threads = std::max(1, TreeListing::threads_per_core() - 1);
        load_prefetch = std::async(std::launch::async, [folder, threads, inputs = load_prefetch_inputs.get_future().share()] {
            return prefetch_load(folder, inputs, threads);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the start-up Load All reads it all itself.
    }
}

void TaviroConfigurator::give_load_prefetch_inputs()
{
    const QString folder = ws->engine_folder_if_valid();
    if (load_prefetch.valid()) {
        // Always answered: the reading thread waits for it.
        load_prefetch_inputs.set_value(load_inputs());
        if (!folder.isEmpty() && folder == load_prefetch_folder)
            return;
        // Begun on the folder the program sits in, but the settings name another.
        stale_prefetch = std::move(load_prefetch);
    }
    if (folder.isEmpty())
        return;
    try {
        load_prefetch = std::async(std::launch::async, [inputs = load_inputs()] { return prefetch_load(inputs); });
    } catch (const std::system_error&) {
    }
}

void TaviroConfigurator::load_all(bool silent)
{
    if (ws->engine_folder_if_valid().isEmpty()) {
        if (!silent)
            dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return;
    }
    // Re-reading the roster would throw away its unsaved edits.
    if (!silent && !settle_unsaved_roster(true))
        return;
    // Start-up's own Load All takes what was read while the window was built;
    // any other reads it now, the same way (the roster while the folder is listed).
    std::optional<LoadPrefetch> prefetched;
    if (load_prefetch.valid()) {
        prefetched = load_prefetch.get();
        if (prefetched->engine_folder != ws->base_path || prefetched->code_page_choice != roster_code_page_choice())
            prefetched.reset();
    }
    if (!prefetched)
        prefetched = prefetch_load(load_inputs());
    // The engine folder is listed once; the resolver and the screenpack
    // search answer from that listing.
    const TreeListing tree = std::move(prefetched->tree);
    RosterResolver resolver(ws->base_path, &tree);
    load_resolver = &resolver;
    load_prefetched = &*prefetched;
    const auto done = qScopeGuard([this] {
        load_resolver = nullptr;
        load_prefetched = nullptr;
    });
    const bool roster_found = !prefetched->roster_path.isEmpty();
    if (roster_found) {
        ws->select_def_path = prefetched->roster_path;
        load_select_def();
    }
    // With no roster at all, an earlier read error is history.
    if (!roster_found)
        roster_read_error.reset();
    screenpacks_page_->auto_add_screenpacks(true, &tree);
    screenpacks_page_->restore_screenpack_ui();
    refresh_character_dropdowns();
    versus_page->refresh_music_list(true, &tree);
    save_settings();
    if (!silent)
        dialogs.info(root, t(QStringLiteral("load_all")), t(QStringLiteral("loaded")));
}

} // namespace taviro
