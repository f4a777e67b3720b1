#pragma once
// The state of one tournament and the rules that change it: drawing, starting,
// walking the bracket, recording wins and draws. Free of widgets, so the whole
// match flow can be played in tests without a window.

#include "tournament/bracket.h"
#include "tournament/event_bracket.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace taviro {

// What a participant row holds when the players are collected.
struct ParticipantEntry {
    QString name;
    bool cpu = false;
};

// Players from rows 1..count in order: names trimmed, empty rows skipped,
// seeds 1, 2, 3, ... in list order; `resolve` maps a name to its engine path.
std::vector<PlayerPtr> collect_players(const std::vector<ParticipantEntry>& rows, int count,
                                       const std::function<QString(const QString&)>& resolve);

// The engine's own stage, played when no stage of the list has a path.
inline const QString TRAINING_STAGE_PATH = QStringLiteral("stages/training.def");

// A (name, path) pair chosen uniformly among the stage rows (Name, Path) that
// have a path; an empty name and TRAINING_STAGE_PATH when none has one (the
// training stage's name is shown in the player's language).
std::pair<QString, QString> choose_random_stage(const std::vector<QStringList>& stage_rows, std::mt19937& rng);

// The arguments (after the executable) of one tournament match.
struct MatchLaunch {
    std::optional<QString> motif; // the current screenpack, when one is set
    PlayerRecord p1;
    PlayerRecord p2;
    bool p1_cpu = false;
    bool p2_cpu = false;
    int ai_level = 4;
    QString stage_path;
    bool rematch = false;
    QStringList resolution; // the fixed resolution options
};
QStringList match_arguments(const MatchLaunch& launch);

struct TournamentState {
    // The outcome of recording a win.
    enum class Win { Ignored, Advanced, Champion };
    // The outcome of recording a draw.
    enum class Draw { Ignored, Rematch, BothEliminated };

    // --- Bracket and match state
    TournamentType type = TournamentType::Single;
    // Single elimination plays `bracket`; the other types play `event`, whose
    // rounds the current match then indexes.
    Bracket bracket;
    EventBracket event;
    std::optional<MatchPos> current_match;
    bool drawn = false;
    bool started = false;
    bool is_draw_rematch = false;
    // The stage of the current match as the Stages list names it, or the
    // training stage; cleared with clear_stage().
    QString current_stage_name;
    bool current_stage_training = false;
    void clear_stage()
    {
        current_stage_name.clear();
        current_stage_training = false;
    }
    // The winner of the final, once it is decided.
    PlayerPtr champion;
    // Changes with every drawing and every reset, so a result that arrives
    // late can tell whether its bracket is still the one shown.
    int drawing_serial = 0;

    // --- Statistics (played matches only: a bye is no match)
    StatsTable stats;
    int total_matches = 0;

    // --- Painting sizes of one player box
    int box_w = 118;
    int box_h = 22;

    // Replaces bracket, statistics and match state by a drawing of `players`
    // (at least two). With `shuffle`, the players are shuffled with it and
    // renumbered 1..n in the shuffled order.
    void draw_players(std::vector<PlayerPtr> players, std::mt19937* shuffle,
                      TournamentType kind = TournamentType::Single);
    // True once the event has a champion or nothing is left to play.
    bool finished() const { return drawn && started && !current_match; }
    // Starts a drawn tournament at its first match with a player; false when
    // nothing is drawn.
    bool start();
    // Side 0 and side 1 of the current match; both empty without one.
    std::pair<PlayerPtr, PlayerPtr> _current_pair() const;
    // Moves the current match on to the next match that has a player.
    void advance();
    // Records that `side` of the current match won.
    Win record_win(int side);
    // Records a draw of the current match: first a rematch, then both out.
    Draw record_draw();
    // Back to the state before any drawing.
    void reset_state();
};

} // namespace taviro
