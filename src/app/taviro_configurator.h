#pragma once
// The application object: owns the main window, every page, the widget
// registry and all state except the tournament's. Its operations are defined
// in the subsystem folder they belong to (see the group comments).

#include "app/engine_launcher.h"
#include "app/message_dialogs.h"
#include "app/page_context.h"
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
class PlayerSlot;

inline constexpr char APP_TITLE_BASE[] = "Taviro Configurator for Windows by Quillmoor \u2013 v1.0";

// Page names, in navigation order.
inline const QStringList PAGE_NAMES = {
    QStringLiteral("Characters"), QStringLiteral("Stages"), QStringLiteral("ScreenPacks"),
    QStringLiteral("Taviro Config.ini"), QStringLiteral("Quick Versus"), QStringLiteral("Tournament"),
};

struct NavButton {
    QPushButton* button = nullptr;
    QString key;
    QString icon;
};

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
    // Highlights the current page's button; narrower buttons in narrow windows.
    void style_nav_buttons();
    static QString _tab_key(const QString& name);
    void top_action(const QString& action);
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
    // START shows a running match and Play and Preview rest while one runs.
    void update_launch_buttons();
    // What the pages share, and the one engine launcher.
    Workspace* ws = nullptr;
    EngineLauncher* launcher = nullptr;
    // Single shot, 100 ms: redraws the bracket once the Tournament page has
    // its final size (restarted by each switch to that page).
    QTimer* bracket_redraw_timer = nullptr;

    QMainWindow* root;
    QString exe_display;
    QString current_motif;
    QString default_motif;
    QImage sp_photo;
    QImage sp_photo_large;
    std::optional<QString> _sp_preview_path;
    QString _current_tab;
    QHash<QString, QWidget*> w;
    std::map<QString, ButtonKeyList> button_lists; // sp_btns
    std::unique_ptr<TournamentManager> tourney;
    QString settings_file;

    QString program_folder;
    QString system_locale;
    std::mt19937 rng;
    Dialogs& dialogs;
    QHash<QString, QWidget*> pages;
    std::map<QString, NavButton> nav_btns;
    QWidget* content = nullptr;
    QHBoxLayout* nav_row = nullptr;
    bool nav_compact = false;
    QLabel* sp_label = nullptr;
    QLabel* exe_label = nullptr;
    QComboBox* lang_combo = nullptr;
    QLabel* flag_label = nullptr;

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
    void on_language_change();
    void update_language_flag_ui();
    // Window title for the current page.
    void update_title();
    // Opens a non-modal guide window (src/i18n/guide_window.cpp).
    QWidget* _guide(const QString& title, const QString& body);

    // --- Content catalogue (src/catalogue/)
    // Rebuilds the character and stage choices from the roster's tables and
    // hands them to every box that offers them (follows the roster's changes).
    void refresh_character_dropdowns();

    // --- ScreenPacks (src/screenpacks/)
    void build_screenpacks_page();
    void add_screenpack();
    void delete_screenpack();
    // `tree`: a listing of the engine folder taken by Load All.
    void auto_add_screenpacks(bool silent = false, const TreeListing* tree = nullptr);
    void load_screenpack();
    void set_default_screenpack();
    void restore_screenpack_ui();
    void browse_lifebar();
    void relabel_screenpacks_page();
    // The texts of the Current and Default rows and the LifeBar entry.
    void set_current_motif(const QString& text);
    void set_default_motif(const QString& text);
    void set_lifebar_path(const QString& path);
    // Preview box and enlarged view (src/screenpacks/preview_widget.cpp).
    void on_screenpack_select();
    void enlarge_sp_preview();
    void clear_sp_preview();
    RowTableModel* sp_model = nullptr; // Name, Path
    QTreeView* sp_tree = nullptr;
    QWidget* sp_canvas = nullptr; // a PreviewCanvas
    QLabel* current_motif_label = nullptr;
    QLabel* default_motif_label = nullptr;
    QLineEdit* lifebar_entry = nullptr;
    // PNG and JPEG decoding is available (checked once when the page is built).
    bool sp_image_support = false;

    // --- Engine configuration (src/engine_config/)
    // What every page is built from.
    PageContext page_context();

    // --- Quick Versus (src/versus/)
    void build_quick_versus_page();
    // `optional` is true for the second to fourth slot of a team.
    PlayerSlot* make_player_slot(QWidget* parent, const QString& name, bool optional = false);
    void on_team_mode_change();
    void new_match();
    void start_match();
    void preview_stage();
    // `tree`: a listing of the engine folder taken by Load All.
    QStringList list_sound_files(const TreeListing* tree = nullptr) const;
    void refresh_music_list(bool prefer_default = true, const TreeListing* tree = nullptr);
    QString parse_stage_music(const QString& stage_text) const;
    void on_stage_selected_for_music();
    void browse_music();
    // Empty optional: no music (Music off); empty text: the engine's default.
    std::optional<QString> resolve_music_for_launch() const;
    void relabel_quick_versus_page();
    // The text of the difficulty spin box (also read by the tournament).
    QString diff_var() const;
    QString team_mode_var() const;
    QString stage_var() const;
    QString music_var() const;
    QString rounds_var() const;
    QString time_var() const;
    // Slots in page order P1, P3, P5, P7, P2, P4, P6, P8; slot_frames are the
    // same widgets seen as frames.
    std::vector<PlayerSlot*> p_slots;
    std::vector<QFrame*> slot_frames;
    QGroupBox* team1 = nullptr;
    QGroupBox* team2 = nullptr;
    QComboBox* team_mode_combo = nullptr;
    QComboBox* rounds_combo = nullptr;
    QComboBox* time_combo = nullptr;
    QComboBox* music_combo = nullptr;
    QComboBox* stage_combo = nullptr;
    // Free-text spin box (src/versus/player_slot_widget.h): a typed 12 stays 12.
    class FreeSpinBox* diff_spin = nullptr;
    QCheckBox* music_chk = nullptr;
    QCheckBox* sound_chk = nullptr;
    QCheckBox* joy_chk = nullptr;
    QCheckBox* lifebars_chk = nullptr;
    QCheckBox* network_cb = nullptr;

private:
    // What Load All reads (begun early at start-up), for the roster and the
    // pages to take.
    LoadAll load_reader_;
    LoadPrefetchInputs load_inputs() const;
    RosterPage* characters_page_ = nullptr;
    RosterPage* stages_page_ = nullptr;
};

} // namespace taviro
