/*
 * Turns a tournament's state into a ranked list of players and that list into a CSV table. Round
 * robins take their order from the standings, while single and double elimination rank players by
 * how late they went out. Equal results share a place, and the next place skips ahead, as in 1, 2,
 * 3, 3, 5. Nothing here changes the state, so both functions can also be called in mid-tournament.
 */
#include "tournament/tournament_results.h"

#include "common/text_codec.h"
#include "i18n/translations.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace taviro {

namespace {

// How far each player got: a larger depth is a better place.
QHash<const PlayerRecord*, int> depths(const TournamentState& state)
{
    // Later rounds overwrite earlier ones in a single bracket: a player found in rounds 0 and 1
    // ends with depth 1.
    QHash<const PlayerRecord*, int> depth;
    if (state.type == TournamentType::Single) {
        for (size_t r = 0; r < state.bracket.size(); ++r)
            for (const Match& match : state.bracket[r])
                for (const PlayerPtr& p : match)
                    if (p)
                        depth[p.get()] = static_cast<int>(r);
    } else if (state.type == TournamentType::Double) {
        // One more than the last round index, so a player with fewer than two losses ranks above
        // those already out. With 6 rounds, someone still in has 6 and someone out in the last
        // round has 5.
        const int alive = static_cast<int>(state.event.rounds.size());
        for (const PlayerPtr& p : state.event.players)
            depth[p.get()] = alive;
        QHash<const PlayerRecord*, int> losses;
        for (size_t r = 0; r < state.event.rounds.size(); ++r)
            for (const EventMatch& match : state.event.rounds[r].matches) {
                if (!match.decided || !match.played)
                    continue;
                for (int s = 0; s < 2; ++s) {
                    const PlayerRecord* p = match.sides[static_cast<size_t>(s)].get();
                    // The loss is counted only for a side that did not win, and exactly the second
                    // one fixes the depth. When neither side is the winner, both take a loss.
                    if (match.winner != s && ++losses[p] == 2)
                        depth[p] = static_cast<int>(r);
                }
            }
        // A double draw in the grand final or the reset ends the event for both.
        if (state.event.finished && !state.event.champion)
            for (const PlayerPtr& p : state.event.players)
                depth[p.get()] = std::min(depth[p.get()], alive - 1);
    }
    // Far above any round index, so the champion stands alone at the top.
    if (state.champion)
        depth[state.champion.get()] = 1 << 20;
    return depth;
}

QString csv_cell(QString text)
{
    // Spreadsheets read a cell with such a first character as a formula; the apostrophe makes it
    // text. It is added before the quoting, so =a,b becomes "'=a,b".
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

std::vector<Placing> final_placings(const TournamentState& state)
{
    std::vector<Placing> out;
    const auto record_of = [&state](const PlayerPtr& p) {
        for (const auto& entry : state.stats.records())
            if (entry.player == p)
                return entry.record;
        return StatRecord{};
    };
    if (state.type == TournamentType::RoundRobin) {
        const std::vector<Standing> table = round_robin_standings(state.event);
        for (size_t i = 0; i < table.size(); ++i) {
            const Standing& s = table[i];
            // Rows share a place only if all three criteria match. With a champion decided, the
            // second row never shares first place.
            const bool level = i > 0 && !(i == 1 && state.champion) && s.wins == table[i - 1].wins
                && s.head_to_head == table[i - 1].head_to_head && s.rematch_wins == table[i - 1].rematch_wins;
            out.push_back({s.player, level ? out.back().place : static_cast<int>(i) + 1, record_of(s.player)});
        }
        return out;
    }
    const QHash<const PlayerRecord*, int> depth = depths(state);
    std::vector<PlayerPtr> players;
    for (const auto& entry : state.stats.records())
        players.push_back(entry.player);
    // The seed only orders players of equal depth; they still share a place below.
    std::stable_sort(players.begin(), players.end(), [&depth](const PlayerPtr& a, const PlayerPtr& b) {
        if (depth.value(a.get()) != depth.value(b.get()))
            return depth.value(a.get()) > depth.value(b.get());
        return a->seed < b->seed;
    });
    for (size_t i = 0; i < players.size(); ++i) {
        const bool level = i > 0 && depth.value(players[i].get()) == depth.value(players[i - 1].get());
        out.push_back({players[i], level ? out.back().place : static_cast<int>(i) + 1, record_of(players[i])});
    }
    return out;
}

QByteArray standings_csv(const TournamentState& state)
{
    QStringList lines;
    lines << QStringList{t(QStringLiteral("csv_place")), t(QStringLiteral("csv_player")), t(QStringLiteral("csv_character")),
                         t(QStringLiteral("csv_wins")), t(QStringLiteral("csv_losses"))}
                 .join(QLatin1Char(','));
    for (const Placing& p : final_placings(state))
        lines << QStringList{QString::number(p.place), csv_cell(p.player->name), csv_cell(p.player->path),
                             QString::number(p.record.wins), QString::number(p.record.losses)}
                     .join(QLatin1Char(','));
    // The byte order mark lets spreadsheets recognise UTF-8, so accented names stay readable.
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QString::fromLatin1(NEWLINE)) + QString::fromLatin1(NEWLINE)).toUtf8();
}

} // namespace taviro
