/*
 * Builds a double elimination draw as a flat list of rounds and carries results through it. Each
 * match names its two sources and stands after the matches that feed it, so sides can be filled in
 * one forward sweep. The builder wires the sources, settles the opening byes and then numbers the
 * matches that can be played. After that, next_event_match() finds a ready match and decide()
 * records its result and settles again, until the event is finished. A filled side without a
 * player means that nobody will come, while an unfilled side is still waiting.
 */
#include "tournament/event_bracket.h"

#include <algorithm>

namespace taviro {

int min_players(TournamentType type)
{
    return type == TournamentType::Single ? 2 : 3;
}

int max_players(TournamentType type)
{
    return type == TournamentType::RoundRobin ? 12 : 20;
}

QString type_name(TournamentType type)
{
    switch (type) {
    case TournamentType::Double:
        return QStringLiteral("double_elimination");
    case TournamentType::RoundRobin:
        return QStringLiteral("round_robin");
    case TournamentType::Single:
        break;
    }
    return QStringLiteral("single_elimination");
}

std::optional<TournamentType> type_from_name(const QString& name)
{
    // Searches through type_name(), so both directions share one list of names; the comparison is
    // case-sensitive, and an unknown name gives nullopt.
    for (TournamentType type : {TournamentType::Single, TournamentType::Double, TournamentType::RoundRobin})
        if (type_name(type) == name)
            return type;
    return std::nullopt;
}

const EventMatch* EventBracket::at(const MatchPos& pos) const
{
    if (pos.round < 0 || pos.round >= static_cast<int>(rounds.size()))
        return nullptr;
    const auto& matches = rounds[static_cast<size_t>(pos.round)].matches;
    if (pos.match < 0 || pos.match >= static_cast<int>(matches.size()))
        return nullptr;
    return &matches[static_cast<size_t>(pos.match)];
}

EventMatch* EventBracket::at(const MatchPos& pos)
{
    return const_cast<EventMatch*>(static_cast<const EventBracket&>(*this).at(pos));
}

// Works forward through the rounds, reading the answers already stored in `empty` for the feeders.
// A filled side counts by its player, an open one by its feeder: the loser is missing if either
// side of the feeder is empty, the winner only if both are. Example: a first-round bye has one
// player and one empty side, so its winner exists, but the losers-bracket side fed by its loser
// stays empty.
std::vector<std::vector<std::array<bool, 2>>> empty_sides(const EventBracket& event)
{
    std::vector<std::vector<std::array<bool, 2>>> empty(event.rounds.size());
    for (size_t r = 0; r < event.rounds.size(); ++r)
        for (const EventMatch& match : event.rounds[r].matches) {
            std::array<bool, 2> sides{false, false};
            for (size_t s = 0; s < 2; ++s) {
                if (match.filled[s]) {
                    sides[s] = !match.sides[s];
                    continue;
                }
                const MatchPos from = match.sources[s].from;
                // Only earlier rounds have their answers in `empty` yet, so this check also keeps
                // the lookup below in range.
                if (from.round < 0 || from.round >= static_cast<int>(r) || !event.at(from))
                    continue;
                const auto& feeder = empty[static_cast<size_t>(from.round)][static_cast<size_t>(from.match)];
                if (match.sources[s].kind == SideSource::Kind::LoserOf)
                    sides[s] = feeder[0] || feeder[1];
                else if (match.sources[s].kind == SideSource::Kind::WinnerOf)
                    sides[s] = feeder[0] && feeder[1];
            }
            empty[r].push_back(sides);
        }
    return empty;
}

PlayerPtr loser_of(const EventMatch& match)
{
    // After a double draw the winner is -1 and nobody counts as the loser, so neither player drops
    // to the losers bracket.
    if (!match.decided || match.winner < 0)
        return nullptr;
    return match.sides[static_cast<size_t>(1 - match.winner)];
}

namespace {

PlayerPtr winner_of(const EventMatch& match)
{
    return match.decided && match.winner >= 0 ? match.sides[static_cast<size_t>(match.winner)] : nullptr;
}

SideSource from(SideSource::Kind kind, int round, int match)
{
    return SideSource{kind, MatchPos{round, match}};
}

// Where the losers of winners round r (r >= 1, m matches) drop: reversed in
// odd rounds, the halves swapped in even ones, so a dropped player never meets
// the losers-bracket survivor of its own part of the draw.
int drop_index(int r, int i, int m)
{
    if (m < 2)
        return i;
    // With 4 matches, round 1 maps 0, 1, 2, 3 to 3, 2, 1, 0 and round 2 maps them to 2, 3, 0, 1.
    // Each mapping is a permutation, so no loser is used twice or left out.
    return r % 2 == 1 ? m - 1 - i : (i + m / 2) % m;
}

// Only matches that two players can reach get a number.
void number_matches(EventBracket& event)
{
    // Needs the opening byes settled first. A match that is still open but has a side that stays
    // empty also keeps number 0, since at most one player will pass through it.
    const auto empty = empty_sides(event);
    int number = 0;
    for (size_t r = 0; r < event.rounds.size(); ++r)
        for (size_t m = 0; m < event.rounds[r].matches.size(); ++m) {
            EventMatch& match = event.rounds[r].matches[m];
            if (!match.decided && !empty[r][m][0] && !empty[r][m][1])
                match.number = ++number;
        }
}

} // namespace

EventBracket build_double_elimination(const std::vector<PlayerPtr>& players)
{
    EventBracket event;
    event.type = TournamentType::Double;
    event.players = players;
    std::sort(event.players.begin(), event.players.end(), [](const PlayerPtr& a, const PlayerPtr& b) { return a->seed < b->seed; });

    // At least 4, so that size / 4 gives the first losers round a match and losers_at is not
    // empty. A size of 8 gives k = 3, hence 3 winners rounds and 2 * (3 - 1) = 4 losers rounds.
    const int size = std::max(4, _next_pow2(static_cast<int>(players.size())));
    int k = 0;
    while ((1 << k) < size)
        ++k;
    // Winners round r and losers round l, as indexes into the play order.
    std::vector<int> winners_at(static_cast<size_t>(k), -1);
    std::vector<int> losers_at(static_cast<size_t>(2 * (k - 1)), -1);
    // Hands back an index, not a reference, because a later push_back may move the rounds.
    const auto add_round = [&event](Section section, int index, int matches) {
        event.rounds.push_back(EventRound{section, index, std::vector<EventMatch>(static_cast<size_t>(matches))});
        return static_cast<int>(event.rounds.size()) - 1;
    };

    // Play order: WB0, LB0, then per winners round r: WB r, LB 2r-1, LB 2r.
    const Bracket seeded = build_bracket(event.players);
    winners_at[0] = add_round(Section::Winners, 0, size / 2);
    for (int m = 0; m < size / 2; ++m)
        event.rounds[static_cast<size_t>(winners_at[0])].matches[static_cast<size_t>(m)].sides = seeded[0][static_cast<size_t>(m)];
    losers_at[0] = add_round(Section::Losers, 0, size / 4);
    // For size 8 the rounds hold WB0 4, LB0 2, WB1 2, LB1 2, LB2 1, WB2 1 and LB3 1 matches. The
    // last winners round has no LB 2r after it, because a single losers-bracket survivor is left.
    for (int r = 1; r < k; ++r) {
        winners_at[static_cast<size_t>(r)] = add_round(Section::Winners, r, size >> (r + 1));
        losers_at[static_cast<size_t>(2 * r - 1)] = add_round(Section::Losers, 2 * r - 1, size >> (r + 1));
        if (r < k - 1)
            losers_at[static_cast<size_t>(2 * r)] = add_round(Section::Losers, 2 * r, size >> (r + 2));
    }
    const int grand_final = add_round(Section::GrandFinal, 0, 1);
    const int reset = add_round(Section::Reset, 0, 1);

    using Kind = SideSource::Kind;
    const auto match_at = [&event](int round, int m) -> EventMatch& {
        return event.rounds[static_cast<size_t>(round)].matches[static_cast<size_t>(m)];
    };
    for (int r = 1; r < k; ++r) {
        const int here = winners_at[static_cast<size_t>(r)];
        for (int m = 0; m < (size >> (r + 1)); ++m) {
            EventMatch& match = match_at(here, m);
            match.sources = {from(Kind::WinnerOf, winners_at[static_cast<size_t>(r) - 1], 2 * m),
                             from(Kind::WinnerOf, winners_at[static_cast<size_t>(r) - 1], 2 * m + 1)};
        }
    }
    for (int m = 0; m < size / 4; ++m)
        match_at(losers_at[0], m).sources = {from(Kind::LoserOf, winners_at[0], 2 * m), from(Kind::LoserOf, winners_at[0], 2 * m + 1)};
    // Odd rounds keep the match count of the round before and take in the dropped players; even
    // rounds halve it by pairing survivors.
    for (int l = 1; l < 2 * (k - 1); ++l) {
        const int here = losers_at[static_cast<size_t>(l)];
        const int before = losers_at[static_cast<size_t>(l) - 1];
        const int count = static_cast<int>(event.rounds[static_cast<size_t>(here)].matches.size());
        for (int m = 0; m < count; ++m) {
            EventMatch& match = match_at(here, m);
            if (l % 2 == 1) {
                // The survivor of the losers bracket meets a player dropping from winners round (l + 1) / 2.
                const int r = (l + 1) / 2;
                match.sources = {from(Kind::WinnerOf, before, m),
                                 from(Kind::LoserOf, winners_at[static_cast<size_t>(r)], drop_index(r, m, count))};
            } else {
                match.sources = {from(Kind::WinnerOf, before, 2 * m), from(Kind::WinnerOf, before, 2 * m + 1)};
            }
        }
    }
    match_at(grand_final, 0).sources = {from(Kind::WinnerOf, winners_at[static_cast<size_t>(k) - 1], 0),
                                        from(Kind::WinnerOf, losers_at.back(), 0)};
    match_at(reset, 0).sources = {from(Kind::GrandFinalSide, grand_final, 0), from(Kind::GrandFinalSide, grand_final, 0)};

    // EventMatch starts with both sides filled, which holds only for the first winners round,
    // seeded above. The others must be opened, or settle() would take their null sides for byes.
    for (EventRound& round : event.rounds)
        for (EventMatch& match : round.matches)
            if (round.section != Section::Winners || round.index != 0)
                match.filled = {false, false};
    settle(event);
    number_matches(event);
    return event;
}

// Can run again after each result, because decided matches and filled sides are left alone. A bye
// decided here is already visible to the later rounds it feeds, so a chain of byes resolves in a
// single call.
void settle(EventBracket& event)
{
    for (size_t r = 0; r < event.rounds.size(); ++r) {
        for (EventMatch& match : event.rounds[r].matches) {
            if (match.decided)
                continue;
            for (size_t s = 0; s < 2; ++s) {
                if (match.filled[s])
                    continue;
                const EventMatch* source = event.at(match.sources[s].from);
                if (!source || !source->decided)
                    continue;
                switch (match.sources[s].kind) {
                case SideSource::Kind::WinnerOf:
                    match.sides[s] = winner_of(*source);
                    break;
                case SideSource::Kind::LoserOf:
                    match.sides[s] = loser_of(*source);
                    break;
                case SideSource::Kind::GrandFinalSide:
                    // The reset is played only when the losers-bracket player took the grand final.
                    match.sides[s] = source->winner == 1 ? source->sides[s] : nullptr;
                    break;
                case SideSource::Kind::Seeded:
                    break;
                }
                match.filled[s] = true;
            }
            // The match stays open while a source is pending or when two players have to meet; a
            // missing player makes it a bye.
            if (!match.filled[0] || !match.filled[1] || (match.sides[0] && match.sides[1]))
                continue;
            match.decided = true;
            match.played = false;
            // The lone player wins the bye; with both sides empty the winner is -1, so the next
            // match receives nobody either.
            match.winner = match.sides[0] ? 0 : match.sides[1] ? 1 : -1;
        }
    }

    if (event.type == TournamentType::RoundRobin) {
        settle_round_robin(event);
        return;
    }
    // Double elimination: the champion takes the grand final from the winners
    // side, or the reset.
    const EventMatch* grand_final = nullptr;
    const EventMatch* reset = nullptr;
    for (const EventRound& round : event.rounds) {
        if (round.section == Section::GrandFinal)
            grand_final = &round.matches.front();
        if (round.section == Section::Reset)
            reset = &round.matches.front();
    }
    event.champion = nullptr;
    event.finished = false;
    if (reset && reset->decided && reset->winner >= 0 && reset->played)
        event.champion = winner_of(*reset);
    else if (grand_final && grand_final->decided && grand_final->winner == 0)
        event.champion = winner_of(*grand_final);
    // A grand final that ends in a double draw leaves no champion but empties the reset, so the
    // event still finishes.
    event.finished = event.champion || (reset && reset->decided);
}

std::optional<MatchPos> next_event_match(const EventBracket& event)
{
    for (int r = 0; r < static_cast<int>(event.rounds.size()); ++r) {
        const auto& matches = event.rounds[static_cast<size_t>(r)].matches;
        for (int m = 0; m < static_cast<int>(matches.size()); ++m) {
            const EventMatch& match = matches[static_cast<size_t>(m)];
            // A filled side may still hold nobody, so both the flag and the player are checked.
            if (!match.decided && match.filled[0] && match.filled[1] && match.sides[0] && match.sides[1])
                return MatchPos{r, m};
        }
    }
    return std::nullopt;
}

bool decide(EventBracket& event, const MatchPos& pos, int winner, bool in_rematch)
{
    EventMatch* match = event.at(pos);
    // Refuses a position outside the event, a decided match, a missing player or a winner outside
    // -1 to 1 before anything is changed.
    if (!match || match->decided || !match->sides[0] || !match->sides[1] || winner < -1 || winner > 1)
        return false;
    match->decided = true;
    match->played = true;
    match->winner = winner;
    match->rematch_win = in_rematch && winner >= 0;
    settle(event);
    return true;
}

} // namespace taviro
