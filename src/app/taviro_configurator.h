#pragma once
// The application object: holds the workspace (settings, roster, engine
// folder), the one engine launcher, the bars and the six pages, and wires
// them. Each page owns its widgets; what is left here are the whole-program
// operations (Load All, Save, Play, Browse, the language, page switching).

#include "app/engine_launcher.h"
#include "app/message_dialogs.h"
#include "app/page_context.h"
#include "app/settings_file.h"
#include "app/top_bar_widget.h"
#include "app/workspace.h"
#include "catalogue/load_all.h"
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
class RosterPage;
class TreeListing;
class TournamentManager;
class ScreenPacksPage;
class QuickVersusPage;
class TournamentPage;
class VideoSettingsPage;
class BottomBar;

inline constexpr char APP_TITLE_BASE[] = "Taviro Configurator for Windows by Quillmoor \u2013 v1.0";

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

    // What the pages share, and the one engine launcher.
    Workspace* ws = nullptr;
    EngineLauncher* launcher = nullptr;
    // What every page is built from.
    PageContext page_context();

    // --- Whole-program actions (src/app/configurator_shell.cpp, configurator_save.cpp)
    void switch_tab(const QString& name);
    QString current_tab() const { return _current_tab; }
    // A page by its name in PAGE_NAMES (null for another name).
    QWidget* page(const QString& name) const;
    void play_normal();
    void browse_executable();
    void load_all(bool silent = false);
    // Sets the engine folder; a change to another folder forgets the roster.
    void set_base_path(const QString& folder);
    // The top bar's Save. True when everything was written and no roster or
    // video settings edit is left unsaved.
    bool save_all();
    // Before unsaved roster or video settings edits would be lost: asks Save /
    // Discard / Cancel, naming them. True when it is safe to go on (saved,
    // discarded, or nothing to lose); `forget_on_discard` drops the edits
    // from the tables and the video page on Discard.
    bool settle_unsaved_edits(bool forget_on_discard);

    // --- Settings file (src/app/configurator_settings.cpp)
    QString settings_file;
    // Returns false (with the reason) when the file could not be written.
    bool save_settings(QString* error = nullptr);

    // --- Localisation (src/i18n/configurator_language.cpp)
    // Relabels every page and window in the current language (each on Qt's
    // language-change event) and loads Qt's own texts for it.
    void apply_language();
    // Opens a non-modal guide window (src/i18n/guide_window.cpp).
    QWidget* _guide(const QString& title, const QString& body);

    // --- Character and stage choices (src/catalogue/configurator_catalogue.cpp)
    // Rebuilds the choices from the roster's tables and hands them to every
    // box that offers them (follows the roster's changes).
    void refresh_character_dropdowns();

    // The engine executable's name as the bottom bar shows it.
    QString exe_display;
    // Start-up has finished (its silent Load All included).
    bool start_up_complete = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up (configurator_shell.cpp)
    void setup_style();
    // The bars and the page on show at start (Quick Versus).
    void build_ui();
    // The other five pages: right after the first paint with a deferred
    // start-up (or when one is asked for earlier), else at once. Runs once.
    void build_other_pages();
    // Applies the start-up reading once it has ended (polled, so the window
    // stays live), then the last start-up steps.
    void finish_start_up();
    // Save and Load All rest while the start-up reading runs.
    void show_reading_state();
    void auto_detect_folder();
    // The last start-up steps: the silent Load All (with an engine folder) and
    // the screenpack view. Runs once.
    void complete_start_up();
    void set_exe_display(const QString& name);
    // Starts the engine in the engine folder; shows launch_error on failure.
    // Does nothing while an engine is still running.
    bool launch_engine(const QStringList& args, bool report_errors = true);
    // Play rests while an engine runs (configurator_engine_runs.cpp).
    void update_launch_buttons();
    // Keeps the title's unsaved marker and the close question in step (configurator_save.cpp).
    void watch_unsaved_changes();
    // Roster or video settings edits that only Save writes.
    bool has_unsaved_edits() const;
    // Shows the first-start banner while no engine folder is set (configurator_first_start.cpp).
    void update_first_start_banner();
    // Keys (configurator_keys.cpp).
    void install_keyboard_shortcuts();
    // Shows the page `step` places after (or before) the current one, wrapping.
    void step_page(int step);
    // Applies the settings file but its stored names, and returns it.
    std::optional<QByteArray> load_settings();
    // The stored names are read on another thread; `reading` (the start-up
    // reading's inputs) is answered there once they are known.
    void read_stored_names_later(const QByteArray& settings, std::optional<std::promise<LoadPrefetchInputs>> reading);
    // Waits for the stored names and puts them in the workspace: before
    // anything reads or writes them.
    void take_stored_names();
    // Lets the stored names' reading begin (once the window is on screen, or
    // at once when they are wanted before).
    void let_stored_names_be_read();
    // With a roster read, the stored names are made again from its tables at
    // each save: the ones held until then go.
    void drop_names_the_tables_replace();
    // The language the player chose in the bottom bar: kept and shown.
    void choose_language(const QString& code);
    // Window title for the current page.
    void update_title();
    // What Load All reads (begun early at start-up) depends on.
    LoadPrefetchInputs load_inputs() const;
    static LoadPrefetchInputs load_inputs_for(const QString& engine_folder, const QString& code_page,
                                              const OrderedStringMap& characters, const QSet<QString>& characters_given,
                                              const OrderedStringMap& stages, const QSet<QString>& stages_given);

    QMainWindow* root;
    QString program_folder;
    QString system_locale;
    std::mt19937 rng;
    Dialogs& dialogs;
    // Start-up work that waits for the first paint (see StartUpLoad).
    bool start_up_deferred = false;
    bool start_up_begun = false;
    // How often the window looks whether the start-up reading has ended.
    static constexpr int READING_POLL_MS = 10;
    QString _current_tab;
    // What Load All reads, begun early at start-up.
    LoadAll load_reader_;
    // The settings file's stored names, being read (see read_stored_names_later).
    std::future<StoredNames> stored_names_;
    // Their reading waits for the window's first paint: thousands of names
    // read beside the window being built would slow it on a busy core.
    std::promise<void> names_may_be_read_;
    bool names_may_be_read_given_ = true;

    TopBar* top_bar = nullptr;
    BottomBar* bottom_bar = nullptr;
    QWidget* content = nullptr;
    QWidget* first_start_banner = nullptr;
    std::map<QString, QWidget*> pages_;
    RosterPage* characters_page_ = nullptr;
    RosterPage* stages_page_ = nullptr;
    ScreenPacksPage* screenpacks_page_ = nullptr;
    VideoSettingsPage* video_page_ = nullptr;
    QuickVersusPage* versus_page = nullptr;
    TournamentPage* tournament_page_ = nullptr;
};

} // namespace taviro
