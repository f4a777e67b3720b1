#pragma once
// The tournament: bracket state, match flow and the Tournament page. The state
// and its rules are TournamentState's (logic); this class reads the page,
// launches the engine and shows the results.

#include "tournament/tournament_state.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWheelEvent;
class QWidget;

namespace taviro {

class TaviroConfigurator;
class BracketCanvas;

// One participant row of the page.
struct TournamentSlot {
    QComboBox* combo = nullptr;
    QCheckBox* cpu_chk = nullptr;
    QString var() const; // the row's name text
    bool cpu() const;
};

// Identifies one engine launch: the drawing and the match it was started for.
struct MatchLaunchToken {
    int id = 0;
    int drawing_serial = 0;
    MatchPos match;
};

class TournamentManager : public QObject, public TournamentState {
    Q_OBJECT
public:
    explicit TournamentManager(TaviroConfigurator& app);
    ~TournamentManager() override;

    TaviroConfigurator& app;

    // --- Bracket model and seeding (src/tournament/tournament_manager.cpp)
    std::vector<PlayerPtr> _collect_players() const;
    void draw();
    std::pair<QString, QString> _get_random_stage();

    // --- Match flow (src/tournament/tournament_manager_flow.cpp)
    void start();
    void fight();
    int _ai_level() const;
    void _show_winner_dialog();
    void declare_winner(int side);
    void declare_draw();
    void _show_champion(const QString& name);
    // True while an engine launched for the current drawing is running.
    bool match_running() const { return running_launch.has_value(); }

    // --- Page and painting (src/tournament/tournament_page.cpp)
    void build_ui(QWidget* frame);
    void update_slot_visibility();
    void refresh_dropdowns(const QStringList& choices);
    void refresh_ui_language();
    void redraw_bracket();
    void update_labels();
    void _paint_se_tree(BracketCanvas* target);
    void _wheel(QWheelEvent* event);

    // --- Statistics and saved bracket (src/tournament/tournament_manager_results.cpp)
    void show_stats();
    void save_bracket();
    void reset();

    // --- Page controls (filled by build_ui)
    // `slots` is a Qt keyword, hence the longer name.
    std::vector<TournamentSlot> participant_slots;
    std::vector<QFrame*> slot_rows;
    int format_var = 8;
    QCheckBox* seed_by_order = nullptr;
    QCheckBox* speedup_var = nullptr;
    QCheckBox* spectator_var = nullptr;
    QPushButton* start_btn = nullptr;
    BracketCanvas* canvas = nullptr;
    QLabel* match_label = nullptr;
    QLabel* stage_label = nullptr;
    QLabel* round_label = nullptr;
    QScrollArea* left_canvas = nullptr;
    QWidget* left_inner = nullptr;
    QHash<QString, QWidget*> w;
    std::vector<std::pair<QRadioButton*, int>> format_radios;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- Launch bookkeeping (tournament_manager_flow.cpp)
    void _on_engine_exit(const MatchLaunchToken& token);
    bool _token_current(const MatchLaunchToken& token) const;
    // Forgets a running launch (new drawing or reset) and frees the Fight button.
    void _forget_launch();
    void _set_fight_enabled(bool enabled);
    // --- Painting without a layout flush (tournament_page.cpp), for resizes
    void _paint_se_tree_or_hint();
    // Scrolls the bracket so the current match's boxes are in view.
    void _show_current_match();
    QScrollArea* bracket_scroll = nullptr;

    std::optional<MatchLaunchToken> running_launch;
    QPointer<QDialog> winner_dialog;
    QStringList saved_slot_texts; // across a reset of the shared choice list
};

} // namespace taviro
