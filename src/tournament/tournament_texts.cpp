/*
 * Turns a tournament's state into label texts, a fixed-pitch statistics table and the saved JSON,
 * without changing the state. The small helpers measure text in screen columns, which stats_text()
 * relies on to line up its rows. match_labels() and bracket_json() both branch on the tournament
 * type, since single elimination lives in `bracket` and the other types in `event`.
 */
#include "tournament/tournament_texts.h"

#include "common/json_file.h"
#include "i18n/translations.h"
#include "tournament/event_painting.h"

#include <nlohmann/json.hpp>

#include <QStringList>
#include <algorithm>

namespace taviro {

namespace {

// Columns a character takes in a fixed-pitch font: two for the wide
// characters of Chinese, Japanese and Korean, one for any other.
int columns_of(uint c)
{
    // U+303F lies inside the second range but is taken out of it, so it counts one column.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Widths count columns of whole characters (code points), so a name never
// splits a surrogate pair and wide names keep the columns aligned.
QString first_columns(const QString& text, int count)
{
    QList<uint> points = text.toUcs4();
    int used = 0;
    qsizetype kept = 0;
    // Stops before the character that would pass the limit, so the result can be a column short:
    // with a limit of 21, ten wide characters fill 20 and an eleventh is dropped.
    while (kept < points.size() && used + columns_of(points[kept]) <= count)
        used += columns_of(points[kept++]);
    if (kept == points.size())
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kept);
}

// Returns columns, not characters: two Latin letters and one wide character give 4.
int char_count(const QString& text)
{
    int columns = 0;
    for (uint c : text.toUcs4())
        columns += columns_of(c);
    return columns;
}

// A text already wider than `width` comes back whole, as cutting is left to first_columns().
QString pad_right(const QString& text, int width)
{
    return text + QString(std::max(0, width - char_count(text)), QLatin1Char(' '));
}

QString pad_left(const QString& text, int width)
{
    return QString(std::max(0, width - char_count(text)), QLatin1Char(' ')) + text;
}

// The JSON library takes its strings as UTF-8.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

MatchLabels match_labels(const TournamentState& state, bool spectator)
{
    const auto [side0, side1] = state._current_pair();
    if (!side0 && !side1)
        return {QStringLiteral("\u2014 vs \u2014"), {}, {}};

    // A missing side is shown as a bye. In spectator mode the mark does not depend on the player's
    // own cpu flag.
    const auto shown = [spectator](const PlayerPtr& p) {
        QString text = p ? p->name : t(QStringLiteral("bye"));
        if (spectator || (p && p->cpu))
            text += QStringLiteral(" [CPU]");
        return text;
    };
    MatchLabels labels;
    labels.match = shown(side0) + QStringLiteral("  VS  ") + shown(side1);
    if (state.is_draw_rematch)
        labels.match += t(QStringLiteral("single_rematch"));
    // The training stage is kept as a flag and named only here, so its name follows the current
    // language.
    const QString stage = state.current_stage_training ? t(QStringLiteral("stage_training")) : state.current_stage_name;
    if (!stage.isEmpty())
        labels.stage = t(QStringLiteral("stage_colon")) + QLatin1Char(' ') + stage;
    // Reading the position is valid here because _current_pair() gives two empty sides when there
    // is no current match, and that case has returned above.
    const MatchPos pos = *state.current_match;
    if (state.type != TournamentType::Single) {
        const EventMatch* match = state.event.at(pos);
        labels.round = t(QStringLiteral("event_round_match"), {{QStringLiteral("title"), event_round_title(state.event, pos.round)},
                                                               {QStringLiteral("n"), QString::number(match ? match->number : 0)}});
        return labels;
    }
    // Positions count from 0 and are shown from 1: round 0, match 2 reads as round 1, match 3.
    if (pos.round == 0 && pos.match == 0)
        labels.round = t(QStringLiteral("first_fight"));
    else
        labels.round = t(QStringLiteral("round_match"),
                         {{QStringLiteral("r"), QString::number(pos.round + 1)}, {QStringLiteral("m"), QString::number(pos.match + 1)}});
    return labels;
}

QString stats_text(const StatsTable& stats, int total_matches)
{
    std::vector<std::pair<QString, StatRecord>> rows;
    // The labels are matched to the records by index, so both lists must have the same length and
    // order.
    const QStringList labels = stats.labels();
    for (size_t i = 0; i < stats.records().size(); ++i)
        rows.emplace_back(labels[static_cast<qsizetype>(i)], stats.records()[i].record);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.second.wins != b.second.wins)
            return a.second.wins > b.second.wins;
        // Compared by code point, because UTF-16 order differs: the surrogates of a character
        // above U+FFFF would sort it before U+FF21, while its code point comes after. Rows equal
        // in wins and name keep their order in the table.
        const QList<uint> x = a.first.toUcs4();
        const QList<uint> y = b.first.toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });

    QStringList lines;
    lines << t(QStringLiteral("total_matches")) + QLatin1Char(' ') + QString::number(total_matches);
    lines << QString();
    // The name is cut to 21 columns and padded to 22, then each number takes a space and 4
    // columns, 37 in all. The player rows below use the same widths, so change both together; a
    // longer heading or number pushes the rest of its line to the right.
    lines << pad_right(first_columns(t(QStringLiteral("name")), 21), 22) + QLatin1Char(' ')
            + pad_left(t(QStringLiteral("stats_wins")), 4) + QLatin1Char(' ') + pad_left(t(QStringLiteral("stats_losses")), 4)
            + QLatin1Char(' ') + pad_left(t(QStringLiteral("stats_matches")), 4);
    lines << QString(40, QLatin1Char('-'));
    for (const auto& [name, r] : rows)
        lines << pad_right(first_columns(name, 21), 22) + QLatin1Char(' ') + pad_left(QString::number(r.wins), 4) + QLatin1Char(' ')
                + pad_left(QString::number(r.losses), 4) + QLatin1Char(' ') + pad_left(QString::number(r.matches), 4);
    return lines.join(QLatin1Char('\n'));
}

QByteArray bracket_json(const TournamentState& state)
{
    using nlohmann::ordered_json;
    // The other types write their rounds in play order, which the current match indexes.
    std::vector<std::vector<Match>> all_rounds;
    if (state.type == TournamentType::Single)
        all_rounds = state.bracket;
    // Single elimination loops over an empty list here, as its rounds were copied above.
    for (const EventRound& round : state.type == TournamentType::Single ? std::vector<EventRound>{} : state.event.rounds) {
        all_rounds.emplace_back();
        for (const EventMatch& match : round.matches)
            all_rounds.back().push_back(match.sides);
    }
    ordered_json rounds = ordered_json::array();
    for (const Round& round : all_rounds) {
        ordered_json matches = ordered_json::array();
        for (const Match& match : round) {
            ordered_json sides = ordered_json::array();
            for (const PlayerPtr& p : match) {
                // An empty side is written as null, so a match keeps its two places and side 1
                // stays second.
                if (!p) {
                    sides.push_back(nullptr);
                    continue;
                }
                // ordered_json keeps keys in the order they are added, so the order of these
                // assignments is the order in the file.
                ordered_json player = ordered_json::object();
                player["name"] = utf8(p->name);
                player["path"] = utf8(p->path);
                player["cpu"] = p->cpu;
                player["seed"] = p->seed;
                sides.push_back(std::move(player));
            }
            matches.push_back(std::move(sides));
        }
        rounds.push_back(std::move(matches));
    }

    ordered_json doc = ordered_json::object();
    doc["bracket"] = std::move(rounds);
    // Written as [round, match], both counted from 0 like the indexes of the rounds above.
    if (state.current_match)
        doc["current_match"] = ordered_json::array({state.current_match->round, state.current_match->match});
    else
        doc["current_match"] = nullptr;
    ordered_json stats = ordered_json::object();
    const QStringList labels = state.stats.labels();
    for (size_t i = 0; i < state.stats.records().size(); ++i) {
        const StatRecord& r = state.stats.records()[i].record;
        ordered_json record = ordered_json::object();
        record["wins"] = r.wins;
        record["losses"] = r.losses;
        record["matches"] = r.matches;
        // The label is the key, so labels must differ: a second record under the same label would
        // replace the first.
        stats[utf8(labels[static_cast<qsizetype>(i)])] = std::move(record);
    }
    doc["stats"] = std::move(stats);
    doc["total_matches"] = state.total_matches;

    return json_file_bytes(doc);
}

} // namespace taviro
