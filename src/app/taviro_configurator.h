#pragma once
// The application object: owns the main window, every page, the widget
// registry and all state except the tournament's (its page owns it). Its operations are defined
// in the subsystem folder they belong to (see the group comments).

#include "app/engine_launcher.h"
#include "app/message_dialogs.h"
#include "app/page_context.h"
#include "app/top_bar_widget.h"
#include "app/workspace.h"
#include "catalogue/load_prefetch.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTimer;
class QSpinBox;
class QStackedLayout;
class QStringListModel;
class QTreeView;
class QWidget;
class QEvent;

namespace taviro {

class RowTableModel;
class Workspace;
class EngineLauncher;
class RosterResolver;
class TreeListing;
class TournamentManager;
class ScreenPacksPage;
class QuickVersusPage;
class TournamentPage;

inline constexpr char APP_TITLE_BASE[] = "Taviro Configurator for Windows by Quillmoor \u2013 v1.0";

using ButtonKeyList = std::vector<std::pair<QAbstractButton*, QString>>;

// When start-up's silent Load All runs: inside the constructor, or right
// after the window's first paint so the window shows at once on a large
// collection (the result is the same).
enum class StartUpLoad { Immediate, AfterFirstPaint };

class TaviroConfigurator : public QObject {
    Q_OBJECT
public:
    // `program_folder` holds the settings file; `locale_name` is the system
    // locale name ("pt_BR"); `dialogs` outlives the object.
    TaviroConfigurator(QMainWindow* root, const QString& program_folder, const QString& locale_name,
                       std::mt19937 rng, Dialogs& dialogs, StartUpLoad load = StartUpLoad::Immediate);
    ~TaviroConfigurator() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Application shell: start-up, window, actions (src/app/configurator_shell.cpp)
    void setup_style();
    void build_ui();
    void switch_tab(const QString& name);
    void play_normal();
    void browse_executable();
    void auto_detect_folder();
    void load_all(bool silent = false);
    // The last start-up steps: the silent Load All (with an engine folder) and
    // the screenpack view. Runs once.
    void complete_start_up();
    bool start_up_complete = false;
    // Start-up work that waits for the first paint (see StartUpLoad).
    bool start_up_deferred = false;
    // Sets base_path; a change to another folder forgets the roster.
    void set_base_path(const QString& folder);
    void set_exe_display(const QString& name);
    // Starts the engine in the engine folder; shows launch_error on failure.
    // Does nothing while an engine it started is still running.
    bool launch_engine(const QStringList& args, bool report_errors = true);
    // --- The engine started by START, Play or Preview (src/app/configurator_engine_runs.cpp)
    // Play rests while an engine runs.
    void update_launch_buttons();
    // What the pages share, and the one engine launcher.
    Workspace* ws = nullptr;
    EngineLauncher* launcher = nullptr;

    QMainWindow* root;
    QString exe_display;
    QString _current_tab;
    QHash<QString, QWidget*> w;
    std::map<QString, ButtonKeyList> button_lists; // char_btns, stage_btns
    QString settings_file;

    QString program_folder;
    QString system_locale;
    std::mt19937 rng;
    Dialogs& dialogs;
    QHash<QString, QWidget*> pages;
    QWidget* content = nullptr;
    // True once a roster file was read in this run (see save_settings).
    bool roster_loaded = false;

    // --- Save, unsaved roster edits (src/app/configurator_save.cpp)
    // The top bar's Save. True when everything was written and no roster
    // edit is left unsaved.
    bool save_all();
    // Before unsaved roster edits would be lost: asks Save / Discard / Cancel.
    // True when it is safe to go on (saved, discarded, or nothing to lose);
    // `forget_on_discard` drops the edits from the tables on Discard.
    bool settle_unsaved_roster(bool forget_on_discard);
    // Keeps the title's unsaved marker and the close question in step.
    void watch_unsaved_changes();

    // --- First start and keyboard (src/app/configurator_first_start.cpp, configurator_keys.cpp)
    // Shows the first-start banner while no engine folder is set.
    void update_first_start_banner();
    void install_keyboard_shortcuts();
    // Shows the page `step` places after (or before) the current one, wrapping.
    void step_page(int step);
    QWidget* first_start_banner = nullptr;

    // --- Settings file (src/app/configurator_settings.cpp)
    void load_settings();
    // Returns false (with the reason) when the file could not be written.
    bool save_settings(QString* error = nullptr);

    // --- Localisation (src/i18n/configurator_language.cpp)
    void apply_language();
    // The language the player chose in the bottom bar: kept and shown.
    void choose_language(const QString& code);
    // Window title for the current page.
    void update_title();
    // Opens a non-modal guide window (src/i18n/guide_window.cpp).
    QWidget* _guide(const QString& title, const QString& body);

    // --- Content catalogue (src/catalogue/)
    QString display_name_for_path(const QString& rel_path, const QString& kind = QStringLiteral("char")) const;
    void set_char_display_override(const QString& rel_path, const QString& display_name);
    void set_stage_display_override(const QString& rel_path, const QString& display_name);
    // Throws nothing; returns false with the reason on a read failure.
    bool load_select_def(QString* error = nullptr);
    // Writes the roster when it was edited since it was read (both sections
    // live in one document, so either name writes both). True when there was
    // nothing to write; false with the reason when it could not be written.
    bool save_section(const QString& which, QString* error = nullptr);
    // Save's part for the roster: writes it when edited, asks before creating
    // a missing one or replacing one another program changed. Returns false
    // with the reason on a failure; `note` gets why nothing was written when
    // that is no failure (no roster file).
    bool save_roster(QString* error, QString* note);
    bool save_roster_file(QString* error, QString* note);
    // The roster was edited since it was read or saved.
    bool roster_modified() const;
    // The code page the user chose for this engine's roster (empty: detected).
    QString roster_code_page_choice() const;
    void set_roster_code_page_choice(const QString& code_page);
    void build_characters_page();
    void build_stages_page();
    void add_character();
    void add_stage();
    void auto_add_characters();
    void auto_add_stages();
    void edit_character();
    void edit_stage();
    void delete_items(QTreeView* table);
    void refresh_character_dropdowns();
    void relabel_roster_pages();
    // Forgets the roster file and empties both tables (engine folder changed).
    void forget_roster();
    // Why the roster file found last could not be read (Save then leaves it alone).
    std::optional<QString> roster_read_error;
    // Roster files already backed up in this run (before their first rewrite).
    QStringList roster_backups_made;
    // The backup written by the last Save, for its report (empty: none).
    QString roster_backup_note;
    // Lives for one Load All, so each folder is listed once.
    RosterResolver* load_resolver = nullptr;
    // What start-up's Load All reads, gathered while the window is built
    // (taken by the first Load All); and, during that Load All, its result.
    std::future<LoadPrefetch> load_prefetch;
    std::promise<LoadPrefetchInputs> load_prefetch_inputs;
    QString load_prefetch_folder;
    // Begun on a folder the settings file then replaced: left to finish.
    std::future<LoadPrefetch> stale_prefetch;
    LoadPrefetch* load_prefetched = nullptr;
    // Before the settings file is read, on the folder the program sits in.
    void start_load_prefetch();
    // After: what the names depend on (and a new start for another folder).
    void give_load_prefetch_inputs();
    LoadPrefetchInputs load_inputs() const;
    QComboBox* roster_code_page_combo = nullptr;
    // Names and kinds of roster entries (the tables' describe function).
    std::vector<RosterRowInfo> describe_entries(RosterSection section, const QStringList& paths);
    void fill_roster_code_page_combo();
    QTreeView* char_tree = nullptr;
    QTreeView* stage_tree = nullptr;

    // --- Engine configuration (src/engine_config/)
    // What every page is built from.
    PageContext page_context();

    // --- Quick Versus (src/versus/quick_versus_page.h)
    // The Quick Versus page's difficulty text (the tournament's computer level).
    QString diff_var() const;

private:
    TopBar* top_bar = nullptr;
    class BottomBar* bottom_bar = nullptr;
    ScreenPacksPage* screenpacks_page_ = nullptr;
    QuickVersusPage* versus_page = nullptr;
    // The Tournament page (it owns the tournament).
    TournamentPage* tournament_page_ = nullptr;
};

} // namespace taviro
