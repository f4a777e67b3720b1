#pragma once
// Double elimination and round robin: an event is a list of rounds whose
// matches name where each side comes from (a seed, the winner or the loser of
// an earlier match). Rounds stand in play order, so every match is fed only
// by matches before it; byes settle by themselves.

#include "tournament/bracket.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace taviro {

enum class TournamentType { Single, Double, RoundRobin };

// Players each type takes.
int min_players(TournamentType type);
int max_players(TournamentType type);
// "single_elimination", "double_elimination", "round_robin" (the saved files' names).
QString type_name(TournamentType type);
std::optional<TournamentType> type_from_name(const QString& name);

enum class Section { Winners, Losers, GrandFinal, Reset, RoundRobin, Decider };

struct SideSource {
    enum class Kind { Seeded, WinnerOf, LoserOf, GrandFinalSide };
    Kind kind = Kind::Seeded;
    MatchPos from;
};

struct EventMatch {
    int number = 0; // shown as M<number>; 0 for a match the byes settle at the drawing
    Match sides;
    std::array<SideSource, 2> sources;
    std::array<bool, 2> filled{true, true}; // the side's source is known (a player or nobody)
    bool decided = false;
    bool played = false;      // two players met; byes and an unneeded reset are not played
    int winner = -1;          // the side that won; -1 when nobody goes on (bye of two empties, double draw)
    bool rematch_win = false; // won in the single-round rematch after a draw
};

struct EventRound {
    Section section = Section::Winners;
    int index = 0; // within its section, from 0
    std::vector<EventMatch> matches;
};

struct EventBracket {
    TournamentType type = TournamentType::Double;
    std::vector<PlayerPtr> players; // seed order
    std::vector<EventRound> rounds;
    PlayerPtr champion;
    bool finished = false;

    const EventMatch* at(const MatchPos& pos) const;
    EventMatch* at(const MatchPos& pos);
};

// Players in any order with seeds 1..n. The winners bracket is seeded as single
// elimination; losers drop in alternating halves so first-round opponents do
// not meet again at once.
EventBracket build_double_elimination(const std::vector<PlayerPtr>& players);
// Every pair once, in the circle order, each round ordered so nobody plays two
// matches in a row where the count allows it.
EventBracket build_round_robin(const std::vector<PlayerPtr>& players);

// Fills every side whose source is known and decides the byes; names the
// champion (and adds a decider for a tie at the top of a round robin).
void settle(EventBracket& event);
// The first undecided match with two players, in play order.
std::optional<MatchPos> next_event_match(const EventBracket& event);
// Records the result of a ready match (`winner` 0 or 1, or -1 for a double
// draw, both out) and settles; false when the match is not ready.
bool decide(EventBracket& event, const MatchPos& pos, int winner, bool in_rematch);

// Sides that will stay empty whatever the results: a bye, the loser of a
// bye, the winner of a match of two such sides. Indexed [round][match][side].
std::vector<std::vector<std::array<bool, 2>>> empty_sides(const EventBracket& event);

// The player who lost a decided match, if any.
PlayerPtr loser_of(const EventMatch& match);

struct Standing {
    PlayerPtr player;
    int wins = 0;
    int losses = 0;
    int head_to_head = 0; // wins against the players level on wins
    int rematch_wins = 0;
};
// Round robin table: wins, then head-to-head among those level on wins, then
// wins in draw rematches, then seed; a decided decider puts its winner first.
std::vector<Standing> round_robin_standings(const EventBracket& event);

// The champion of a round robin whose every match is decided, or a decider
// for a tie at the top (used by settle).
void settle_round_robin(EventBracket& event);

} // namespace taviro
