/*
 * Carries a tournament from its participant rows to a champion. collect_players() makes the shared
 * player records, draw_players() builds the bracket from them and start() opens it for results;
 * until then record_win() and record_draw() ignore what they are given. A deciding result updates
 * the statistics, clears the stage and moves current_match on. Single elimination is worked out
 * here on `bracket`, while the other types hand the result to decide() and ask next_event_match()
 * what follows.
 */
#include "tournament/tournament_state.h"

#include <algorithm>

namespace taviro {

std::vector<PlayerPtr> collect_players(const std::vector<ParticipantEntry>& rows, int count,
                                       const std::function<QString(const QString&)>& resolve)
{
    std::vector<PlayerPtr> players;
    // A count above the number of rows is cut to it, and zero or less gives no players.
    const int limit = std::min(count, static_cast<int>(rows.size()));
    for (int i = 0; i < limit; ++i) {
        const QString name = rows[static_cast<size_t>(i)].name.trimmed();
        if (name.isEmpty())
            continue;
        auto p = std::make_shared<PlayerRecord>();
        p->name = name;
        p->path = resolve ? resolve(name) : name;
        p->cpu = rows[static_cast<size_t>(i)].cpu;
        // Numbered by the players kept so far, not by the row: rows "A", "" and "B" give B seed 2.
        p->seed = static_cast<int>(players.size()) + 1;
        players.push_back(std::move(p));
    }
    return players;
}

std::pair<QString, QString> choose_random_stage(const std::vector<QStringList>& stage_rows, std::mt19937& rng)
{
    std::vector<std::pair<QString, QString>> stages;
    for (const QStringList& row : stage_rows) {
        // value() gives an empty string for a row too short to have a path, so such a row is
        // skipped rather than read out of range.
        const QString path = row.value(1);
        if (!path.isEmpty())
            stages.emplace_back(row.value(0), path);
    }
    if (stages.empty())
        return {QString(), TRAINING_STAGE_PATH};
    // Both bounds are inclusive, hence size() - 1; the empty list must have returned by now, since
    // 0 - 1 would wrap to a huge index.
    std::uniform_int_distribution<size_t> pick(0, stages.size() - 1);
    return stages[pick(rng)];
}

QStringList match_arguments(const MatchLaunch& launch)
{
    QStringList args;
    if (launch.motif && !launch.motif->isEmpty())
        args << QStringLiteral("-r") << *launch.motif;
    // A player without a path is passed to the engine by name.
    const auto engine_path = [](const PlayerRecord& p) { return p.path.isEmpty() ? p.name : p.path; };
    args << QStringLiteral("-p1") << engine_path(launch.p1) << QStringLiteral("-p2") << engine_path(launch.p2);
    if (launch.p1_cpu)
        args << QStringLiteral("-p1.ai") << QString::number(launch.ai_level);
    if (launch.p2_cpu)
        args << QStringLiteral("-p2.ai") << QString::number(launch.ai_level);
    args << QStringLiteral("-s") << launch.stage_path;
    args << QStringLiteral("-rounds") << (launch.rematch ? QStringLiteral("1") : QStringLiteral("2"));
    args << launch.resolution;
    return args;
}

void TournamentState::draw_players(std::vector<PlayerPtr> players, std::mt19937* shuffle, TournamentType kind)
{
    type = kind;
    stats.clear();
    total_matches = 0;
    // Done before the shuffle, so the table meets the players in the order the caller listed them.
    for (const PlayerPtr& p : players)
        stats.get(p);
    drawn = true;
    started = false;
    is_draw_rematch = false;
    current_match.reset();
    clear_stage();
    champion.reset();
    ++drawing_serial;

    // The records are shared, so the new seeds also show wherever else these players are held.
    // Without a shuffle the seeds stay as they came.
    if (shuffle) {
        std::shuffle(players.begin(), players.end(), *shuffle);
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->seed = static_cast<int>(i) + 1;
    }
    event = EventBracket{};
    bracket.clear();
    if (type == TournamentType::Single) {
        bracket = build_bracket(players);
        current_match = _find_next_se(bracket, 0, 0);
        return;
    }
    event = type == TournamentType::Double ? build_double_elimination(players) : build_round_robin(players);
    current_match = next_event_match(event);
}

bool TournamentState::start()
{
    if (!drawn)
        return false;
    started = true;
    is_draw_rematch = false;
    current_match = type == TournamentType::Single ? _find_next_se(bracket, 0, 0) : next_event_match(event);
    return true;
}

std::pair<PlayerPtr, PlayerPtr> TournamentState::_current_pair() const
{
    if (!current_match)
        return {};
    if (type != TournamentType::Single) {
        const EventMatch* match = event.at(*current_match);
        return match ? std::pair{match->sides[0], match->sides[1]} : std::pair<PlayerPtr, PlayerPtr>{};
    }
    // The position is checked before indexing, so one outside the bracket gives an empty pair.
    if (!inside(bracket, *current_match))
        return {};
    const Match& m = bracket[static_cast<size_t>(current_match->round)][static_cast<size_t>(current_match->match)];
    return {m[0], m[1]};
}

// Single elimination searches on from the match after the current one. The other types pass no
// position: what comes next depends on the results decide() has entered in the event.
void TournamentState::advance()
{
    if (!current_match)
        return;
    current_match = type == TournamentType::Single ? _find_next_se(bracket, current_match->round, current_match->match + 1)
                                                   : next_event_match(event);
    is_draw_rematch = false;
}

TournamentState::Win TournamentState::record_win(int side)
{
    if (!current_match || !started || (side != 0 && side != 1))
        return Win::Ignored;
    const auto [side0, side1] = _current_pair();
    const PlayerPtr winner = side == 0 ? side0 : side1;
    const PlayerPtr loser = side == 0 ? side1 : side0;
    if (!winner)
        return Win::Ignored;

    // A bye advances its player without a match: only played matches count.
    if (loser) {
        ++total_matches;
        StatRecord& won = stats.get(winner);
        ++won.wins;
        ++won.matches;
        StatRecord& lost = stats.get(loser);
        ++lost.losses;
        ++lost.matches;
    }
    // Kept before the flag is cleared, because decide() still needs to know whether this win came
    // from a rematch.
    const bool in_rematch = is_draw_rematch;
    is_draw_rematch = false;
    clear_stage();

    const MatchPos pos = *current_match;
    if (type != TournamentType::Single) {
        decide(event, pos, side, in_rematch);
        current_match = next_event_match(event);
        champion = event.champion;
        return champion ? Win::Champion : Win::Advanced;
    }
    // Matches 2k and 2k + 1 feed match k of the next round, the even one as side 0: the winner of
    // match 5 becomes side 1 of match 2. The winner is entered before advance(), so the search
    // already finds that player there.
    if (pos.round + 1 < static_cast<int>(bracket.size())) {
        bracket[static_cast<size_t>(pos.round) + 1][static_cast<size_t>(pos.match / 2)][static_cast<size_t>(pos.match % 2)] = winner;
        advance();
        return Win::Advanced;
    }
    current_match.reset();
    champion = winner;
    return Win::Champion;
}

TournamentState::Draw TournamentState::record_draw()
{
    if (!current_match || !started)
        return Draw::Ignored;
    // The first draw only sets the flag: the statistics, the stage and the current match stay for
    // the replay.
    if (!is_draw_rematch) {
        is_draw_rematch = true;
        return Draw::Rematch;
    }
    const auto [side0, side1] = _current_pair();
    ++total_matches;
    for (const PlayerPtr& p : {side0, side1}) {
        if (!p)
            continue;
        StatRecord& r = stats.get(p);
        // A second draw counts as a played match and a loss for both players.
        ++r.matches;
        ++r.losses;
    }
    is_draw_rematch = false;
    clear_stage();
    // Side -1 stands for no winner. The draw may still settle the event, so `champion` is copied
    // here too, although the return value does not tell.
    if (type != TournamentType::Single) {
        decide(event, *current_match, -1, false);
        current_match = next_event_match(event);
        champion = event.champion;
        return Draw::BothEliminated;
    }
    // No winner is entered, so the place in the next round stays empty.
    advance();
    return Draw::BothEliminated;
}

// Keeps the type and the box sizes. The serial counts on instead of returning to 0, so numbers
// from earlier drawings are not handed out again.
void TournamentState::reset_state()
{
    bracket.clear();
    event = EventBracket{};
    current_match.reset();
    drawn = false;
    started = false;
    is_draw_rematch = false;
    clear_stage();
    stats.clear();
    total_matches = 0;
    champion.reset();
    ++drawing_serial;
}

} // namespace taviro
