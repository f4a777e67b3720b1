// Round robin: the circle schedule, the table and the decider for a tie at the top.
#include "tournament/event_bracket.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace taviro {

namespace {

using Pair = std::pair<int, int>; // indexes into the seed-ordered players

// The circle method: the first player stays, the others turn one place a
// round; an odd count adds a rest, which spreads every player's rest.
std::vector<std::vector<Pair>> circle_rounds(int n)
{
    // An odd count gets one extra slot, numbered n, that belongs to no player. Five players give m
    // = 6, so 5 rounds of 2 matches with one player resting in each.
    const int m = n + n % 2;
    std::vector<int> ring(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        ring[static_cast<size_t>(i)] = i;
    std::vector<std::vector<Pair>> rounds;
    for (int r = 0; r < m - 1; ++r) {
        std::vector<Pair> pairs;
        for (int i = 0; i < m / 2; ++i) {
            const int a = ring[static_cast<size_t>(i)];
            const int b = ring[static_cast<size_t>(m - 1 - i)];
            // A pair that holds the extra slot is dropped, which is the rest. The lower index goes
            // first, so the lower seed becomes side 0 of the match.
            if (a < n && b < n)
                pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
        rounds.push_back(std::move(pairs));
        // The last place moves to index 1 and the others shift right; index 0 stays. Four players
        // start as 0 1 2 3, giving (0,3) and (1,2), then turn to 0 3 1 2, giving (0,2) and (1,3).
        std::rotate(ring.begin() + 1, ring.end() - 1, ring.end());
    }
    return rounds;
}

bool share(const Pair& a, const Pair& b)
{
    return a.first == b.first || a.first == b.second || a.second == b.first || a.second == b.second;
}

// Orders the matches inside each round (the rounds keep their order) so that
// no two matches in a row share a player; false when no order does.
bool order_rounds(std::vector<std::vector<Pair>>& rounds, size_t round, size_t placed, const Pair* last)
{
    if (round == rounds.size())
        return true;
    auto& pairs = rounds[round];
    // The last match is handed on to the next round, so the rule also holds across the boundary
    // between rounds, and an empty round is simply passed over.
    if (placed == pairs.size())
        return order_rounds(rounds, round + 1, 0, last);
    // Backtracking search: places before `placed` are fixed and each remaining pair is tried in
    // this one. With five players, round four holds (0,2) and (1,3); after (2,4) the first shares
    // player 2, so (1,3) is swapped to the front.
    for (size_t i = placed; i < pairs.size(); ++i) {
        if (last && share(*last, pairs[i]))
            continue;
        std::swap(pairs[placed], pairs[i]);
        if (order_rounds(rounds, round, placed + 1, &pairs[placed]))
            return true;
        // Undo the swap before trying the next pair, or later tries would start from a shuffled
        // round. `last` points into these vectors, so they must not be resized during the search.
        std::swap(pairs[placed], pairs[i]);
    }
    return false;
}

} // namespace

EventBracket build_round_robin(const std::vector<PlayerPtr>& players)
{
    EventBracket event;
    event.type = TournamentType::RoundRobin;
    event.players = players;
    // Pair indexes refer to this seed order, so the sort must come before the matches are built.
    // It sorts the event's own list, not the caller's.
    std::sort(event.players.begin(), event.players.end(), [](const PlayerPtr& a, const PlayerPtr& b) { return a->seed < b->seed; });
    std::vector<std::vector<Pair>> rounds = circle_rounds(static_cast<int>(event.players.size()));
    // Three or four players cannot avoid back-to-back matches: keep the circle order then.
    std::vector<std::vector<Pair>> ordered = rounds;
    if (order_rounds(ordered, 0, 0, nullptr))
        rounds = std::move(ordered);
    // Match numbers run on from 1 across the rounds, in the order of play found above.
    int number = 0;
    for (size_t r = 0; r < rounds.size(); ++r) {
        EventRound round{Section::RoundRobin, static_cast<int>(r), {}};
        for (const Pair& pair : rounds[r]) {
            EventMatch match;
            match.number = ++number;
            match.sides = {event.players[static_cast<size_t>(pair.first)], event.players[static_cast<size_t>(pair.second)]};
            round.matches.push_back(std::move(match));
        }
        event.rounds.push_back(std::move(round));
    }
    settle(event);
    return event;
}

std::vector<Standing> round_robin_standings(const EventBracket& event)
{
    // Rows are found by the address of the player record, so a match side must be the same object
    // as in event.players. The row positions hold only until the table is sorted.
    QHash<const PlayerRecord*, size_t> index;
    std::vector<Standing> table;
    for (const PlayerPtr& p : event.players) {
        index.insert(p.get(), table.size());
        table.push_back(Standing{p});
    }
    const auto for_each_played = [&event](Section section, const std::function<void(const EventMatch&)>& visit) {
        for (const EventRound& round : event.rounds)
            if (round.section == section)
                for (const EventMatch& match : round.matches)
                    if (match.decided && match.played)
                        visit(match);
    };
    for_each_played(Section::RoundRobin, [&](const EventMatch& match) {
        for (size_t s = 0; s < 2; ++s) {
            Standing& row = table[index.value(match.sides[s].get())];
            if (match.winner == static_cast<int>(s)) {
                ++row.wins;
                if (match.rematch_win)
                    ++row.rematch_wins;
            } else {
                // A match with winner -1, a double draw, comes here for both sides and counts as a
                // loss for each.
                ++row.losses;
            }
        }
    });
    // Head-to-head: wins against the players level on wins.
    for_each_played(Section::RoundRobin, [&](const EventMatch& match) {
        if (match.winner < 0)
            return;
        Standing& won = table[index.value(match.sides[static_cast<size_t>(match.winner)].get())];
        const Standing& lost = table[index.value(match.sides[static_cast<size_t>(1 - match.winner)].get())];
        // This needs the final win counts, hence a second pass. If A and B both end on 3 wins and
        // A beat B, A gets one point; three level players who beat each other in a circle get one
        // each and stay level.
        if (won.wins == lost.wins)
            ++won.head_to_head;
    });
    std::sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) {
        if (a.wins != b.wins)
            return a.wins > b.wins;
        if (a.head_to_head != b.head_to_head)
            return a.head_to_head > b.head_to_head;
        if (a.rematch_wins != b.rematch_wins)
            return a.rematch_wins > b.rematch_wins;
        return a.player->seed < b.player->seed;
    });
    // The last decided decider names the first place.
    PlayerPtr decider_winner;
    // A drawn decider clears the name again, so an earlier result cannot stand in for it.
    for_each_played(Section::Decider, [&](const EventMatch& match) {
        decider_winner = match.winner >= 0 ? match.sides[static_cast<size_t>(match.winner)] : nullptr;
    });
    if (decider_winner) {
        const auto it = std::find_if(table.begin(), table.end(), [&](const Standing& s) { return s.player == decider_winner; });
        if (it != table.end())
            std::rotate(table.begin(), it, it + 1);
    }
    return table;
}

// Works out the result afresh from the matches at each call. While a round robin match or a
// decider is open it returns with no champion, so repeated calls do not add a second decider.
void settle_round_robin(EventBracket& event)
{
    event.champion = nullptr;
    event.finished = false;
    int last_number = 0;
    const EventMatch* last_decider = nullptr;
    for (const EventRound& round : event.rounds) {
        for (const EventMatch& match : round.matches) {
            if (round.section == Section::RoundRobin && !match.decided)
                return;
            last_number = std::max(last_number, match.number);
            if (round.section == Section::Decider)
                last_decider = &match;
        }
    }
    if (last_decider && !last_decider->decided)
        return;
    if (last_decider && last_decider->winner >= 0) {
        event.champion = last_decider->sides[static_cast<size_t>(last_decider->winner)];
        event.finished = true;
        return;
    }
    // Deciders do not count in the wins, so after a drawn one the same tie appears again and
    // another decider follows.
    const std::vector<Standing> table = round_robin_standings(event);
    const bool tie = table.size() >= 2 && table[0].wins == table[1].wins && table[0].head_to_head == table[1].head_to_head
        && table[0].rematch_wins == table[1].rematch_wins;
    if (!tie) {
        event.champion = table.empty() ? nullptr : table.front().player;
        event.finished = true;
        return;
    }
    // One more match for first place (again after a double draw in it).
    EventMatch decider;
    // Five players play matches 1 to 10, so the first decider is number 11 and one after a double
    // draw is number 12.
    decider.number = last_number + 1;
    decider.sides = {table[0].player, table[1].player};
    // Read this before the push_back below, which may move the rounds and leave last_decider
    // dangling.
    const int index = last_decider ? event.rounds.back().index + 1 : 0;
    event.rounds.push_back(EventRound{Section::Decider, index, {decider}});
}

} // namespace taviro
