// Start-up, the main window with its bars, page switching and the four
// whole-program actions (Save, Play, Browse, Load All).
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "app/engine_launcher.h"
#include "app/workspace.h"
#include "common/free_memory.h"
#include "engine_config/video_settings_page.h"
#include "screenpacks/screenpacks_page.h"
#include "versus/quick_versus_page.h"
#include "app/palette.h"
#include "app/bottom_bar_widget.h"
#include "app/font_fallbacks.h"
#include "app/installed_fonts_ui.h"
#include "app/top_bar_widget.h"
#include "app/settings_file.h"
#include "app/window_keys_ui.h"
#include "catalogue/roster.h"
#include "catalogue/roster_page.h"
#include "i18n/languages.h"
#include "common/row_table_model.h"
#include "common/tree_listing.h"
#include "i18n/translations.h"
#include "tournament/tournament_file.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_page.h"
#ifdef TAVIRO_HAVE_ARCHIVE
#include "archive/archive_install_ui.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>
#include <system_error>

namespace taviro {

namespace {

QString same_folder_key(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Where "Segoe UI" is missing, sans faces stand in for it: in the style
// sheets' fonts (by substitution) and in the application's own font.
// Without this the font matcher may pick a serif face (under Wine it does).
void use_sans_where_segoe_ui_is_missing()
{
    const QString segoe = QString::fromLatin1(UI_FONT);
    if (family_installed(segoe))
        return;
    QStringList fallbacks = sans_fallbacks(QFontDatabase::families());
    // Written as Qt keeps substitutions (lower case), so that the application
    // font and the style sheets' "Segoe UI" ask for the same family by the
    // same name and share each size's font engine instead of loading it twice.
    for (QString& family : fallbacks)
        family = family.toLower();
    QFont::removeSubstitutions(segoe);
    if (!fallbacks.isEmpty())
        QFont::insertSubstitutions(segoe, fallbacks);
    QFont font = QApplication::font();
    font.setFamilies(QStringList{segoe} + fallbacks);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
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
    ws->roster = new Roster(*ws, dialogs, root, ws);
    // The choices follow every change of the roster (once for a whole load).
    connect(ws->roster, &Roster::changed, this, [this] { refresh_character_dropdowns(); });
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
    // The engine folder is read while the settings file is and the window
    // built. Its end is taken up at once, not at the next look.
    load_reader_.notify_when_read([this] { QMetaObject::invokeMethod(this, [this] { finish_start_up(); }, Qt::QueuedConnection); });
    if (start_up_deferred)
        load_reader_.start_read_ahead(ws->engine_folder_if_valid());
    const std::optional<QByteArray> settings = load_settings();
    // The reading waits for the stored names, which are read meanwhile.
    std::optional<std::promise<LoadPrefetchInputs>> reading_inputs;
    if (start_up_deferred && settings)
        reading_inputs = load_reader_.hand_over_inputs(ws->engine_folder_if_valid());
    const bool inputs_handed_over = reading_inputs.has_value();
    if (settings)
        read_stored_names_later(*settings, std::move(reading_inputs));
    if (start_up_deferred) {
        if (!inputs_handed_over) {
            take_stored_names();
            load_reader_.give_inputs(ws->engine_folder_if_valid(), load_inputs());
        }
        // The tables fill when the reading ends; until then nothing that
        // writes or launches from a half-read folder can be pressed.
        ws->set_reading(!ws->engine_folder_if_valid().isEmpty());
    }
    connect(ws, &Workspace::reading_changed, this, [this] { show_reading_state(); });
    setup_style();
    build_ui();
    // Only the page on show is built before the first paint.
    if (!start_up_deferred)
        build_other_pages();
    apply_language();
    watch_unsaved_changes();
    install_keyboard_shortcuts();
    update_first_start_banner();
    if (load == StartUpLoad::Immediate) {
        complete_start_up();
        return;
    }
    root->installEventFilter(this);
    // Should the window never be painted (started minimised), go on anyway.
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
    let_stored_names_be_read();
    if (start_up_begun)
        return;
    start_up_begun = true;
    versus_page->build_remaining_slots();
    build_other_pages();
    // Load All fills the music list; without an engine folder it does not run.
    if (start_up_deferred && ws->base_path.isEmpty())
        versus_page->refresh_music_list(true);
    finish_start_up();
}

void TaviroConfigurator::finish_start_up()
{
    // Called at the first paint, on each look at the reading and when the
    // reading ends, whichever comes: it finishes once, after the first paint.
    if (!start_up_begun || start_up_complete)
        return;
    // The window stays live while the engine folder is read on other threads.
    const bool read_pending = ws->reading();
    if (read_pending && !load_reader_.read_ahead_ready()) {
        QTimer::singleShot(READING_POLL_MS, this, [this] { finish_start_up(); });
        return;
    }
    take_stored_names();
    // A Browse during the reading has read its own folder already.
    if (read_pending || (!start_up_deferred && !ws->base_path.isEmpty()))
        load_all(true);
    screenpacks_page_->restore_screenpack_ui();
    start_up_complete = true;
    // With the roster read, an unfinished tournament is offered to go on.
    tournament_page_->manager().offer_continue();
}

void TaviroConfigurator::show_reading_state()
{
    const bool reading = ws->reading();
    top_bar->set_save_enabled(!reading, t(QStringLiteral("wait_for_reading")));
    bottom_bar->set_reading(reading);
}

TaviroConfigurator::~TaviroConfigurator()
{
    // The names' reading is waited for as the window goes; it must not wait
    // for a paint that never comes.
    let_stored_names_be_read();
}

void TaviroConfigurator::setup_style()
{
    use_sans_where_segoe_ui_is_missing();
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
    pages_[QStringLiteral("Quick Versus")] = versus_page;
    content_layout->addWidget(versus_page, 1);
    connect(versus_page, &QuickVersusPage::guide_requested, this, [this](const QString& title, const QString& body) { _guide(title, body); });
    // With a deferred start-up the music list is filled once, after the first paint.
    if (!start_up_deferred)
        versus_page->refresh_music_list(true);

    bottom_bar = new BottomBar(central);
    bottom_bar->set_exe_display(exe_display);
    connect(bottom_bar, &BottomBar::browse_clicked, this, [this] { browse_executable(); });
    connect(bottom_bar, &BottomBar::load_all_clicked, this, [this] { load_all(false); });
    connect(bottom_bar, &BottomBar::language_chosen, this, [this](const QString& code) { choose_language(code); });
    outer->addWidget(bottom_bar);
    show_reading_state();
#ifdef TAVIRO_HAVE_ARCHIVE
    // An archive or a folder dropped anywhere on the window is installed the
    // way Install… installs it.
    attach_window_drop(page_context(), root);
#endif

    switch_tab(QStringLiteral("Quick Versus"));
}

void TaviroConfigurator::build_other_pages()
{
    if (characters_page_)
        return;
    characters_page_ = new RosterPage(page_context(), RosterPageSetup::characters(), content);
    pages_[QStringLiteral("Characters")] = characters_page_;
    stages_page_ = new RosterPage(page_context(), RosterPageSetup::stages(), content);
    pages_[QStringLiteral("Stages")] = stages_page_;
    screenpacks_page_ = new ScreenPacksPage(page_context(), content);
    pages_[QStringLiteral("ScreenPacks")] = screenpacks_page_;
    // The top bar names the current screenpack, or says there is none.
    connect(screenpacks_page_, &ScreenPacksPage::screenpack_changed, this, [this](const QString& name) {
        const bool loaded = ws->active_motif_path && !ws->active_motif_path->isEmpty();
        top_bar->set_screenpack_name(loaded ? name : QString());
    });
    connect(screenpacks_page_, &ScreenPacksPage::engine_screenpack_changed, top_bar, &TopBar::set_engine_screenpack);
    video_page_ = new VideoSettingsPage(page_context(), content);
    pages_[QStringLiteral("Taviro Config.ini")] = video_page_;
    // Built after the first paint with the start-up load: the window shows sooner.
    tournament_page_ = new TournamentPage(page_context(), [versus = versus_page] { return versus->diff_var(); }, content,
                                          start_up_deferred ? TournamentPage::Build::AfterFirstPaint : TournamentPage::Build::Now);
    pages_[QStringLiteral("Tournament")] = tournament_page_;
    tournament_page_->manager().set_state_file(tournament_state_path(program_folder));
    auto* content_layout = static_cast<QVBoxLayout*>(content->layout());
    for (const QString& name : PAGE_NAMES) {
        QWidget* page = pages_.at(name);
        if (page == versus_page)
            continue;
        page->hide();
        content_layout->addWidget(page, 1);
    }
    connect(video_page_, &VideoSettingsPage::unsaved_edits_changed, this, [this] { update_title(); });
    // Built after the language was applied: labelled now.
    if (start_up_deferred) {
        QEvent change(QEvent::LanguageChange);
        for (QWidget* page : {static_cast<QWidget*>(characters_page_), static_cast<QWidget*>(stages_page_),
                              static_cast<QWidget*>(screenpacks_page_), static_cast<QWidget*>(video_page_),
                              static_cast<QWidget*>(tournament_page_)})
            QCoreApplication::sendEvent(page, &change);
    }
    // The right data for the page on show (switch_tab may have asked early).
    if (_current_tab != QLatin1String("Quick Versus"))
        switch_tab(_current_tab);

}

void TaviroConfigurator::update_title()
{
    // A leading asterisk marks edits that only Save writes.
    const QString marker = has_unsaved_edits() ? QStringLiteral("*") : QString();
    root->setWindowTitle(marker + QString::fromUtf8(APP_TITLE_BASE) + QStringLiteral("  [") + t(page_title_key(_current_tab)) + QLatin1Char(']'));
}

void TaviroConfigurator::switch_tab(const QString& name)
{
    if (name != QLatin1String("Quick Versus") && pages_.count(name) == 0 && PAGE_NAMES.contains(name))
        build_other_pages();
    for (const auto& [page_name, page] : pages_)
        page->hide();
    if (QWidget* shown = page(name))
        shown->show();
    _current_tab = name;
    // Pages built after the bottom bar (and the Tournament page's widgets,
    // built on its first show) keep the bar last in the Tab order.
    keep_last_in_tab_order(bottom_bar);
    update_title();
    top_bar->set_current_page(name);
    if (name == QLatin1String("Quick Versus") || name == QLatin1String("Tournament")) {
        refresh_character_dropdowns();
        // The start-up reading fills the music list from its own listing.
        if (!ws->reading())
            versus_page->refresh_music_list(false);
    }
    if (name == QLatin1String("ScreenPacks") && screenpacks_page_)
        screenpacks_page_->restore_screenpack_ui();
}

PageContext TaviroConfigurator::page_context()
{
    return PageContext{root, dialogs, *ws, *launcher, rng};
}

QWidget* TaviroConfigurator::page(const QString& name) const
{
    const auto found = pages_.find(name);
    return found == pages_.end() ? nullptr : found->second;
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
        if (ws->base_path.isEmpty())
            report_missing_engine(page_context());
        else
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
        ws->roster->forget_roster();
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
    if (!settle_unsaved_edits(true))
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
    return load_inputs_for(ws->base_path, ws->roster->roster_code_page_choice(), ws->char_name_overrides, ws->char_names_given,
                           ws->stage_name_overrides, ws->stage_names_given);
}

LoadPrefetchInputs TaviroConfigurator::load_inputs_for(const QString& engine_folder, const QString& code_page,
                                                       const OrderedStringMap& characters, const QSet<QString>& characters_given,
                                                       const OrderedStringMap& stages, const QSet<QString>& stages_given)
{
    // Only the names the player gave win over the definition files.
    const auto given = [](const QSet<QString>& keys) { return std::optional<QStringList>(QStringList(keys.begin(), keys.end())); };
    return {engine_folder, code_page, names_given(characters, given(characters_given)), names_given(stages, given(stages_given))};
}

void TaviroConfigurator::load_all(bool silent)
{
    take_stored_names();
    if (ws->engine_folder_if_valid().isEmpty()) {
        if (!silent)
            dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return;
    }
    // Re-reading the roster and the video settings would throw away their unsaved edits.
    if (!silent && !settle_unsaved_edits(true))
        return;
    // The engine folder is listed once; the resolver and the screenpack
    // search answer from that listing.
    build_other_pages();
    {
        std::unique_ptr<LoadAllResult> read = load_reader_.run(load_inputs());
        video_page_->read_engine_config();
        screenpacks_page_->auto_add_screenpacks(true, &read->tree);
        screenpacks_page_->restore_screenpack_ui();
        versus_page->refresh_music_list(true, &read->tree);
        // The listing is let go before the tables are built from the
        // reading: a big collection's listing and its tables are never held
        // at once.
        LoadPrefetch roster = std::move(read->read);
        read.reset();
        return_freed_memory();
        ws->roster->apply_load(roster);
    }
    // What the reading and the tables' building left behind goes back before
    // the stored names are made, so it is not held beside them; so do the
    // names read from the settings file, which the save below replaces.
    drop_names_the_tables_replace();
    return_freed_memory();
    ws->set_reading(false);
    save_settings();
    return_freed_memory();
    if (!silent)
        dialogs.info(root, t(QStringLiteral("load_all")), t(QStringLiteral("loaded")));
}

} // namespace taviro
