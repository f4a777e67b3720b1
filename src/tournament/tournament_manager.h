#pragma once
// The tournament: its state and the match flow. The state and its rules are
// TournamentState's (logic); this class draws the bracket from the
// participants the page hands it, launches each match through the one engine
// launcher, asks for the result when its own engine has ended and shows the
// tournament's windows. The Tournament page (tournament_page.h) owns every
// control and follows this class's signals.

#include "app/page_context.h"
#include "tournament/tournament_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QImage;

namespace taviro {

// Identifies one engine launch: the drawing and the match it was started for.
struct MatchLaunchToken {
    int id = 0;
    int drawing_serial = 0;
    MatchPos match;
};

class TournamentManager : public QObject, public TournamentState {
    Q_OBJECT
public:
    // `difficulty_text` gives the Quick Versus difficulty as typed (the AI
    // level of a launched match follows it).
    TournamentManager(const PageContext& context, std::function<QString()> difficulty_text, QObject* parent = nullptr);
    ~TournamentManager() override;

    // --- Bracket model and seeding (tournament_manager.cpp)
    // The players of rows 1..`format` of `rows`.
    std::vector<PlayerPtr> _collect_players(const std::vector<ParticipantEntry>& rows, int format) const;
    // The Drawing button: seeds the players of rows 1..`format`, in list
    // order when `keep_order` (the seed_order box), else shuffled.
    void draw(const std::vector<ParticipantEntry>& rows, int format, bool keep_order,
              TournamentType kind = TournamentType::Single);
    std::pair<QString, QString> _get_random_stage();

    // --- Match flow (tournament_manager_flow.cpp)
    void start();
    void fight();
    int _ai_level() const;
    void _show_winner_dialog();
    void declare_winner(int side);
    void declare_draw();
    void _show_champion(const QString& name);
    // True while an engine launched for the current drawing is running.
    bool match_running() const { return running_launch.has_value(); }
    // Spectator mode: both sides of every launched match are CPU-controlled.
    bool spectator() const { return spectator_; }
    void set_spectator(bool on);

    // --- Statistics and saved bracket (tournament_manager_results.cpp)
    void show_stats();
    void save_bracket();
    void reset();

    // --- Saved state, Load Bracket and sharing (tournament_manager_files.cpp)
    // Where the state of the event is kept after every result; empty keeps none.
    void set_state_file(const QString& path) { state_file_ = path; }
    const QString& state_file() const { return state_file_; }
    // Offers to continue an unfinished event found in the state file.
    void offer_continue();
    void load_bracket();
    // PNG of the whole bracket, drawn by `render` at the scale it is given.
    void save_bracket_image(const std::function<QImage(double)>& render);
    void save_standings();
    // True when an event has results that a new drawing or New Tournament would lose.
    bool in_progress() const { return drawn && started && current_match.has_value(); }
    // "Speed up CPU vs CPU": the next match starts by itself when both its sides are CPU.
    void set_speed_up(bool on) { speed_up_ = on; }
    bool speed_up() const { return speed_up_; }
    // The AI level matches take (the Quick Versus difficulty).
    int ai_level() const { return _ai_level(); }

signals:
    // The bracket, the current match or the started state changed: repaint
    // the bracket and refresh the labels.
    void bracket_changed();
    // Only what the match labels show changed (the stage, a rematch, spectator mode).
    void labels_changed();
    // New Tournament: the page empties its rows and turns spectator mode off.
    void tournament_reset();
    // A tournament was loaded or continued: the page shows its type and players.
    void tournament_loaded();

private:
    // --- Launch bookkeeping (tournament_manager_flow.cpp)
    void _on_engine_exit(const MatchLaunchToken& token);
    bool _token_current(const MatchLaunchToken& token) const;
    // Forgets a running launch (new drawing or reset) and its open dialog.
    void _forget_launch();
    // Asks before a running event is replaced; true to go on.
    bool _may_discard(const QString& title);
    // Takes over a read tournament (Load Bracket, continuing at start-up).
    void _adopt(TournamentState state);
    // Writes the state file (or removes it when nothing is drawn).
    void _write_state();
    // Starts the current match by itself when speed-up applies to it.
    void _maybe_fight_on();

    PageContext context_;
    std::function<QString()> difficulty_text_;
    bool spectator_ = false;
    bool speed_up_ = false;
    QString state_file_;
    int state_error_serial_ = -1; // the drawing whose state write failure was reported
    std::optional<MatchLaunchToken> running_launch;
    QPointer<QDialog> winner_dialog;
};

} // namespace taviro
