#include "tournament/tournament_texts.h"

#include "common/json_file.h"
#include "i18n/translations.h"

#include <nlohmann/json.hpp>

#include <QStringList>
#include <algorithm>

namespace taviro {

namespace {

// Widths count characters (code points), so a name never splits a surrogate pair.
QString first_chars(const QString& text, int count)
{
    const QList<uint> points = text.toUcs4();
    if (points.size() <= count)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), count);
}

int char_count(const QString& text)
{
    return static_cast<int>(text.toUcs4().size());
}

QString pad_right(const QString& text, int width)
{
    return text + QString(std::max(0, width - char_count(text)), QLatin1Char(' '));
}

QString pad_left(const QString& text, int width)
{
    return QString(std::max(0, width - char_count(text)), QLatin1Char(' ')) + text;
}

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

    const auto shown = [spectator](const PlayerPtr& p) {
        QString text = p ? p->name : QStringLiteral("BYE");
        if (spectator || (p && p->cpu))
            text += QStringLiteral(" [CPU]");
        return text;
    };
    MatchLabels labels;
    labels.match = shown(side0) + QStringLiteral("  VS  ") + shown(side1);
    if (state.is_draw_rematch)
        labels.match += t(QStringLiteral("single_rematch"));
    if (!state.current_stage_name.isEmpty())
        labels.stage = t(QStringLiteral("stage_colon")) + QLatin1Char(' ') + state.current_stage_name;
    const MatchPos pos = *state.current_match;
    if (pos.round == 0 && pos.match == 0)
        labels.round = t(QStringLiteral("first_fight"));
    else
        labels.round = t(QStringLiteral("round_match"),
                         {{QStringLiteral("r"), QString::number(pos.round + 1)}, {QStringLiteral("m"), QString::number(pos.match + 1)}});
    return labels;
}

QString stats_text(const StatsTable& stats, int total_matches)
{
    std::vector<std::pair<QString, StatRecord>> rows = stats.records();
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.second.wins != b.second.wins)
            return a.second.wins > b.second.wins;
        const QList<uint> x = a.first.toUcs4();
        const QList<uint> y = b.first.toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });

    QStringList lines;
    lines << t(QStringLiteral("total_matches")) + QLatin1Char(' ') + QString::number(total_matches);
    lines << QString();
    lines << pad_right(QStringLiteral("Name"), 22) + QLatin1Char(' ') + pad_left(QStringLiteral("W"), 4) + QLatin1Char(' ')
            + pad_left(QStringLiteral("L"), 4) + QLatin1Char(' ') + pad_left(QStringLiteral("M"), 4);
    lines << QString(40, QLatin1Char('-'));
    for (const auto& [name, r] : rows)
        lines << pad_right(first_chars(name, 21), 22) + QLatin1Char(' ') + pad_left(QString::number(r.wins), 4) + QLatin1Char(' ')
                + pad_left(QString::number(r.losses), 4) + QLatin1Char(' ') + pad_left(QString::number(r.matches), 4);
    return lines.join(QLatin1Char('\n'));
}

QByteArray bracket_json(const TournamentState& state)
{
    using nlohmann::ordered_json;
    ordered_json rounds = ordered_json::array();
    for (const Round& round : state.bracket) {
        ordered_json matches = ordered_json::array();
        for (const Match& match : round) {
            ordered_json sides = ordered_json::array();
            for (const PlayerPtr& p : match) {
                if (!p) {
                    sides.push_back(nullptr);
                    continue;
                }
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
    if (state.current_match)
        doc["current_match"] = ordered_json::array({state.current_match->round, state.current_match->match});
    else
        doc["current_match"] = nullptr;
    ordered_json stats = ordered_json::object();
    for (const auto& [name, r] : state.stats.records()) {
        ordered_json record = ordered_json::object();
        record["wins"] = r.wins;
        record["losses"] = r.losses;
        record["matches"] = r.matches;
        stats[utf8(name)] = std::move(record);
    }
    doc["stats"] = std::move(stats);
    doc["total_matches"] = state.total_matches;

    return json_file_bytes(doc);
}

} // namespace taviro
