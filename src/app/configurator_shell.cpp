// Start-up, the main window with its bars, page switching and the four
// whole-program actions (Save, Play, Browse, Load All).
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "app/engine_launcher.h"
#include "app/workspace.h"
#include "engine_config/video_settings_page.h"
#include "app/palette.h"
#include "app/resize_watcher_widget.h"
#include "app/settings_file.h"
#include "app/window_keys_ui.h"
#include "catalogue/roster.h"
#include "catalogue/roster_page.h"
#include "i18n/languages.h"
#include "common/row_table_model.h"
#include "common/tree_listing.h"
#include "i18n/translations.h"
#include "tournament/tournament_manager.h"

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
#include <QTimer>
#include <QVBoxLayout>
#include <system_error>

namespace taviro {

namespace {

const QString PAGE_ICONS[] = {
    QString::fromUtf8("\U0001F464"), QString::fromUtf8("\U0001F3DF"), QString::fromUtf8("\U0001F5BC"),
    QString::fromUtf8("\u2699"),     QString::fromUtf8("\u2694"),     QString::fromUtf8("\U0001F3C6"),
};
const char* const PAGE_KEYS[] = {"tab_characters", "tab_stages", "tab_screenpacks", "tab_config", "tab_quickversus", "tab_tournament"};

QString same_folder_key(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

TaviroConfigurator::TaviroConfigurator(QMainWindow* root_window, const QString& program_dir, const QString& locale_name,
                                       std::mt19937 random, Dialogs& dialog_seam, StartUpLoad load)
    : root(root_window)
    , current_motif(QStringLiteral("(none)"))
    , default_motif(QStringLiteral("(none)"))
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
    tourney = std::make_unique<TournamentManager>(*this);
    settings_file = QDir(program_folder).filePath(QString::fromLatin1(SETTINGS_FILE_NAME));
    bracket_redraw_timer = new QTimer(this);
    bracket_redraw_timer->setObjectName(QStringLiteral("bracket_redraw_timer"));
    bracket_redraw_timer->setSingleShot(true);
    bracket_redraw_timer->setInterval(100);
    connect(bracket_redraw_timer, &QTimer::timeout, this, [this] {
        if (_current_tab == QLatin1String("Tournament"))
            tourney->redraw_bracket();
    });

    start_up_deferred = load == StartUpLoad::AfterFirstPaint;
    auto_detect_folder();
    // The engine folder is read while the settings file is and the window built.
    if (start_up_deferred)
        load_reader_.start_read_ahead(ws->engine_folder_if_valid());
    load_settings();
    if (start_up_deferred)
        load_reader_.give_inputs(ws->engine_folder_if_valid(), load_inputs());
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
        tourney->build_ui(pages.value(QStringLiteral("Tournament")));
        tourney->refresh_ui_language();
        tourney->update_slot_visibility();
        // Load All fills the music list; without an engine folder it does not run.
        if (ws->base_path.isEmpty())
            refresh_music_list(true);
    }
    if (!ws->base_path.isEmpty())
        load_all(true);
    restore_screenpack_ui();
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

    // Top bar
    auto* top = new QFrame(central);
    top->setObjectName(QStringLiteral("top_bar"));
    top->setFixedHeight(60);
    top->setStyleSheet(QStringLiteral("#top_bar { background: %1; }").arg(QLatin1String(BG_TOP)));
    auto* top_row = new QHBoxLayout(top);
    top_row->setContentsMargins(0, 0, 0, 0);
    top_row->setSpacing(0);

    auto* sp_box = new QVBoxLayout();
    sp_box->setContentsMargins(12, 8, 12, 0);
    sp_box->setSpacing(0);
    auto* sp_caption = new QLabel(top);
    sp_caption->setObjectName(QStringLiteral("sp_caption"));
    sp_caption->setStyleSheet(QStringLiteral("color: #777; ") + font_css(8));
    sp_label = new QLabel(top);
    sp_label->setObjectName(QStringLiteral("sp_label"));
    sp_label->setStyleSheet(QStringLiteral("color: white; ") + font_css(11, true));
    sp_box->addWidget(sp_caption);
    sp_box->addWidget(sp_label);
    sp_box->addStretch();
    top_row->addLayout(sp_box);
    w.insert(QStringLiteral("sp_caption"), sp_caption);

    nav_row = new QHBoxLayout();
    nav_row->setContentsMargins(20, 0, 20, 0);
    nav_row->setSpacing(4);
    for (int i = 0; i < PAGE_NAMES.size(); ++i) {
        const QString name = PAGE_NAMES[i];
        auto* b = new QPushButton(top);
        b->setObjectName(QStringLiteral("nav_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_')));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("page", name);
        connect(b, &QPushButton::clicked, this, [this, name] { switch_tab(name); });
        nav_row->addWidget(b);
        nav_btns[name] = NavButton{b, QString::fromLatin1(PAGE_KEYS[i]), PAGE_ICONS[i]};
    }
    top_row->addLayout(nav_row);
    top_row->addStretch();
    new ResizeWatcher(top, [this] {
        const bool compact = root->width() < 1200;
        if (compact != nav_compact) {
            nav_compact = compact;
            style_nav_buttons();
        }
    });

    const QString top_button_css = QStringLiteral("QPushButton { background: #222; color: white; border: 0; padding: 4px 10px; ")
        + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #333; } QPushButton:disabled { color: #777; }");
    auto* btn_play = new QPushButton(top);
    btn_play->setObjectName(QStringLiteral("btn_play"));
    auto* btn_save = new QPushButton(top);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    for (QPushButton* b : {btn_play, btn_save}) {
        b->setFlat(true);
        b->setStyleSheet(top_button_css);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 20);
        b->setCursor(Qt::PointingHandCursor);
    }
    auto* action_row = new QHBoxLayout();
    action_row->setContentsMargins(6, 12, 6, 12);
    action_row->setSpacing(12);
    action_row->addWidget(btn_play);
    action_row->addWidget(btn_save);
    top_row->addLayout(action_row);
    connect(btn_save, &QPushButton::clicked, this, [this] { top_action(QStringLiteral("Save")); });
    connect(btn_play, &QPushButton::clicked, this, [this] { top_action(QStringLiteral("Play")); });
    w.insert(QStringLiteral("btn_save"), btn_save);
    w.insert(QStringLiteral("btn_play"), btn_play);
    outer->addWidget(top);

    // Content area: the pages, built in their fixed order.
    content = new QWidget(central);
    content->setObjectName(QStringLiteral("content"));
    content->setStyleSheet(QStringLiteral("#content { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(0);
    outer->addWidget(content, 1);

    build_quick_versus_page();
    characters_page_ = new RosterPage(page_context(), RosterPageSetup::characters(), content);
    pages.insert(QStringLiteral("Characters"), characters_page_);
    stages_page_ = new RosterPage(page_context(), RosterPageSetup::stages(), content);
    pages.insert(QStringLiteral("Stages"), stages_page_);
    build_screenpacks_page();
    pages.insert(QStringLiteral("Taviro Config.ini"), new VideoSettingsPage(page_context(), content));
    auto* tournament_frame = new QFrame(content);
    tournament_frame->setObjectName(QStringLiteral("page_Tournament"));
    pages.insert(QStringLiteral("Tournament"), tournament_frame);
    // Deferred with the start-up load: the window shows sooner without it.
    if (!start_up_deferred)
        tourney->build_ui(tournament_frame);
    for (const QString& name : PAGE_NAMES) {
        if (QWidget* page = pages.value(name)) {
            content_layout->addWidget(page, 1);
            page->hide();
        }
    }

    // Bottom bar
    auto* bottom = new QFrame(central);
    bottom->setObjectName(QStringLiteral("bottom_bar"));
    bottom->setFixedHeight(40);
    bottom->setStyleSheet(QStringLiteral("#bottom_bar { background: #111; }"));
    auto* bottom_row = new QHBoxLayout(bottom);
    bottom_row->setContentsMargins(0, 0, 0, 0);
    bottom_row->setSpacing(0);

    auto* lbl_exe = new QLabel(bottom);
    lbl_exe->setObjectName(QStringLiteral("lbl_exe"));
    lbl_exe->setStyleSheet(QStringLiteral("color: %1; margin: 0 8px;").arg(QLatin1String(FG_GRAY)) + font_css(9));
    exe_label = new QLabel(exe_display, bottom);
    exe_label->setObjectName(QStringLiteral("exe_display"));
    exe_label->setStyleSheet(QStringLiteral("color: white; ") + font_css(9, true));
    auto* btn_browse = new QPushButton(bottom);
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    btn_browse->setFlat(true);
    btn_browse->setStyleSheet(QStringLiteral("QPushButton { background: #333; color: white; border: 0; padding: 4px 10px; margin: 0 8px; }"));
    auto* btn_load_all = new QPushButton(bottom);
    btn_load_all->setObjectName(QStringLiteral("btn_load_all"));
    btn_load_all->setFlat(true);
    btn_load_all->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 4px 10px; margin: 0 6px; }").arg(QLatin1String(ACCENT)));
    for (QPushButton* b : {btn_browse, btn_load_all})
        b->setCursor(Qt::PointingHandCursor);
    connect(btn_browse, &QPushButton::clicked, this, [this] { browse_executable(); });
    connect(btn_load_all, &QPushButton::clicked, this, [this] { load_all(false); });

    auto* lbl_lang = new QLabel(bottom);
    lbl_lang->setObjectName(QStringLiteral("lbl_lang"));
    lbl_lang->setStyleSheet(QStringLiteral("color: %1; margin-left: 16px; margin-right: 4px;").arg(QLatin1String(FG_GRAY)) + font_css(9));
    lang_combo = new QComboBox(bottom);
    lang_combo->setObjectName(QStringLiteral("lang_combo"));
    lang_combo->setAccessibleName(t(QStringLiteral("language_box")));
    lang_combo->setEditable(false);
    lang_combo->setMinimumContentsLength(28);
    lang_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const Language& language : LANGUAGES())
        lang_combo->addItem(lang_display(language.code), language.code);
    connect(lang_combo, &QComboBox::activated, this, [this](int) { on_language_change(); });
    flag_label = new QLabel(bottom);
    flag_label->setObjectName(QStringLiteral("flag_label"));
    flag_label->setStyleSheet(QStringLiteral("color: white; background: #111; padding: 0 6px; margin: 4px;"));

    bottom_row->addWidget(lbl_exe);
    bottom_row->addWidget(exe_label);
    bottom_row->addWidget(btn_browse);
    bottom_row->addWidget(btn_load_all);
    bottom_row->addStretch();
    bottom_row->addWidget(lbl_lang);
    auto* lang_wrap = new QHBoxLayout();
    lang_wrap->setContentsMargins(4, 4, 4, 4);
    lang_wrap->addWidget(lang_combo);
    bottom_row->addLayout(lang_wrap);
    bottom_row->addWidget(flag_label);
    w.insert(QStringLiteral("lbl_exe"), lbl_exe);
    w.insert(QStringLiteral("btn_browse"), btn_browse);
    w.insert(QStringLiteral("btn_load_all"), btn_load_all);
    w.insert(QStringLiteral("lbl_lang"), lbl_lang);
    outer->addWidget(bottom);

    update_language_flag_ui();
    switch_tab(QStringLiteral("Quick Versus"));
}

void TaviroConfigurator::style_nav_buttons()
{
    // Below 1200 pixels the six buttons, Play and Save only fit with
    // narrower margins.
    const bool compact = root->width() < 1200;
    if (nav_row)
        nav_row->setContentsMargins(compact ? 6 : 20, 0, compact ? 6 : 20, 0);
    for (const auto& [page_name, nav] : nav_btns) {
        const char* bg = page_name == _current_tab ? ACCENT : BG_TOP;
        nav.button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 6px %2px; margin: 0 %3px; ")
                                      .arg(QLatin1String(bg)).arg(compact ? 5 : 12).arg(compact ? 0 : 2)
                                  + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #2a4f80; }"));
    }
}

QString TaviroConfigurator::_tab_key(const QString& name)
{
    for (int i = 0; i < PAGE_NAMES.size(); ++i)
        if (PAGE_NAMES[i] == name)
            return QString::fromLatin1(PAGE_KEYS[i]);
    return QStringLiteral("tab_quickversus");
}

void TaviroConfigurator::update_title()
{
    // A leading asterisk marks roster edits that only Save writes.
    const QString marker = ws->roster->roster_modified() ? QStringLiteral("*") : QString();
    root->setWindowTitle(marker + QString::fromUtf8(APP_TITLE_BASE) + QStringLiteral("  [") + t(_tab_key(_current_tab)) + QLatin1Char(']'));
}

void TaviroConfigurator::switch_tab(const QString& name)
{
    for (QWidget* page : std::as_const(pages))
        page->hide();
    if (QWidget* page = pages.value(name))
        page->show();
    _current_tab = name;
    update_title();
    style_nav_buttons();
    if (name == QLatin1String("Quick Versus") || name == QLatin1String("Tournament")) {
        refresh_character_dropdowns();
        refresh_music_list(false);
    }
    if (name == QLatin1String("ScreenPacks"))
        restore_screenpack_ui();
    if (name == QLatin1String("Tournament")) {
        tourney->update_slot_visibility();
        bracket_redraw_timer->start();
    }
}

PageContext TaviroConfigurator::page_context()
{
    return PageContext{root, dialogs, *ws, *launcher, rng};
}

void TaviroConfigurator::top_action(const QString& action)
{
    if (action == QLatin1String("Save")) {
        save_all();
    } else if (action == QLatin1String("Play")) {
        play_normal();
    }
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
        ws->roster->forget_roster();
    update_first_start_banner();
}

void TaviroConfigurator::set_exe_display(const QString& name)
{
    exe_display = name;
    if (exe_label)
        exe_label->setText(name);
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
    // Only the names the player gave win over the definition files.
    const auto given = [](const QSet<QString>& keys) { return std::optional<QStringList>(QStringList(keys.begin(), keys.end())); };
    return {ws->base_path, ws->roster->roster_code_page_choice(), names_given(ws->char_name_overrides, given(ws->char_names_given)),
            names_given(ws->stage_name_overrides, given(ws->stage_names_given))};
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
    // The engine folder is listed once; the resolver and the screenpack
    // search answer from that listing.
    const std::unique_ptr<LoadAllResult> read = load_reader_.run(load_inputs());
    ws->roster->apply_load(*read);
    auto_add_screenpacks(true, &read->tree);
    restore_screenpack_ui();
    refresh_music_list(true, &read->tree);
    save_settings();
    if (!silent)
        dialogs.info(root, t(QStringLiteral("load_all")), t(QStringLiteral("loaded")));
}

} // namespace taviro
