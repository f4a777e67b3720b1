/*
 * Turns an event into a flat list of paint items in logical pixels, without touching a painter.
 * paint_event() first works out where each match stands, which sides stay empty and which players
 * are out. It then emits the legend, titles, connectors, match boxes, the table or champion box,
 * and last the frame around the current match; later items cover earlier ones, so this order
 * matters. event_canvas_size() measures that same list, so the size follows what was emitted.
 */
#include "tournament/event_painting.h"

#include "i18n/translations.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace taviro {

namespace {

constexpr double BOX_W = 170;
constexpr double BOX_H = 22;
constexpr double NUMBER_H = 14;           // the "M5" line above a match
// 14 + 44 + 4 + 14 = 76: the number line, two boxes, the gap between them and the free space
// before the next match.
constexpr double PITCH = NUMBER_H + 2 * BOX_H + 4 + 14; // one match and the space to the next
constexpr double STEP = BOX_W + 46;       // from one column to the next
constexpr double TOP = 62;                // first match block below the legend and the titles
constexpr int LABEL_CHARS = 24;

const QString FONT = QStringLiteral("Segoe UI");

PaintItem text_item(double x, double y, const QString& content, const QString& colour, int points, bool left = false,
                    bool bold = false)
{
    return PaintItem::label(x, y, content, colour, FONT, points, left, bold);
}

PaintItem rect_item(double x1, double y1, double x2, double y2, const QString& outline, const QString& fill, double width)
{
    return PaintItem::rect(x1, y1, x2, y2, outline, fill, width);
}

PaintItem line_item(double x1, double y1, double x2, double y2, const QString& colour = QStringLiteral("#777"))
{
    return PaintItem::line(x1, y1, x2, y2, colour);
}

QString cut(const QString& label)
{
    // Counts whole code points, so a character that takes two UTF-16 units is not split. 24
    // characters pass unchanged; 25 become the first 23 and an ellipsis, 24 in all.
    const QList<uint> points = label.toUcs4();
    if (points.size() <= LABEL_CHARS)
        return label;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), LABEL_CHARS - 1) + QStringLiteral("\u2026");
}

struct Place {
    double x = 0;
    double yc = 0; // between the two boxes
};

// Players who are out: a loss nothing follows (losers bracket, the grand
// final's losers-bracket side, the reset) or a double draw.
QSet<const PlayerRecord*> out_players(const EventBracket& event)
{
    QSet<const PlayerRecord*> out;
    if (event.type != TournamentType::Double)
        return out;
    for (const EventRound& round : event.rounds)
        for (const EventMatch& match : round.matches) {
            // Byes and an unneeded reset have no loser to mark and can hold null sides.
            if (!match.decided || !match.played)
                continue;
            for (int s = 0; s < 2; ++s) {
                if (match.winner == s)
                    continue;
                // A loser goes on from the winners bracket, and from side 0 of the grand final,
                // which leads to the reset. With winner -1 neither side drops, so both are out.
                const bool drops = match.winner >= 0
                    && (round.section == Section::Winners || (round.section == Section::GrandFinal && s == 0));
                if (!drops)
                    out.insert(match.sides[static_cast<size_t>(s)].get());
            }
        }
    // Once the event is over everybody but the champion is out, whether or not a lost match marked
    // them; without a champion that is everyone.
    if (event.finished)
        for (const PlayerPtr& p : event.players)
            if (p != event.champion)
                out.insert(p.get());
    return out;
}

// "Winner of M5" for an open side; a bye match passes on whoever reaches it,
// so its own source is named instead.
QString placeholder(const EventBracket& event, const std::vector<std::vector<std::array<bool, 2>>>& empty, const SideSource& source)
{
    const EventMatch* feeder = event.at(source.from);
    if (source.kind == SideSource::Kind::GrandFinalSide || !feeder)
        return t(QStringLiteral("if_needed"));
    // A number of 0 marks a match with an empty side. The caller asks only about sides that may
    // still get a player, so one side of such a feeder is open, and the search goes on from there.
    if (feeder->number == 0 && source.kind == SideSource::Kind::WinnerOf) {
        const auto& sides = empty[static_cast<size_t>(source.from.round)][static_cast<size_t>(source.from.match)];
        const size_t open = sides[0] ? 1 : 0;
        if (feeder->filled[open] && feeder->sides[open])
            return QStringLiteral("[%1] ").arg(feeder->sides[open]->seed) + feeder->sides[open]->name;
        // Each step moves to an earlier round, so the recursion ends. If the loser of M3 has a bye
        // in the losers bracket, the match after it shows the loser of M3 and not the winner of an
        // unnumbered match.
        return placeholder(event, empty, feeder->sources[open]);
    }
    const QString key = source.kind == SideSource::Kind::LoserOf ? QStringLiteral("loser_of") : QStringLiteral("winner_of");
    return t(key, {{QStringLiteral("n"), QString::number(feeder->number)}});
}

// Where every match stands.
std::vector<std::vector<Place>> layout(const EventBracket& event)
{
    std::vector<std::vector<Place>> at(event.rounds.size());
    // Skips the number line, the upper box and half the gap: a block that starts at 62 has its
    // centre at 62 + 14 + 22 + 2 = 100.
    const auto block_centre = [](double top) { return top + NUMBER_H + BOX_H + 2; };
    if (event.type == TournamentType::RoundRobin) {
        for (size_t r = 0; r < event.rounds.size(); ++r)
            for (size_t m = 0; m < event.rounds[r].matches.size(); ++m)
                at[r].push_back({10 + static_cast<double>(r) * STEP, block_centre(TOP + static_cast<double>(m) * PITCH)});
        return at;
    }
    double winners_bottom = TOP;
    double losers_final = 0;
    double winners_final = 0;
    int columns = 0;
    // Relies on play order: the feeders of a match already have their places, and the first
    // winners round sets winners_bottom before the first losers round reads it. With 4 first-round
    // matches the bottom is 62 + 4 * 76 = 366, and the losers bracket starts at 406.
    for (size_t r = 0; r < event.rounds.size(); ++r) {
        const EventRound& round = event.rounds[r];
        const double x = 10 + round.index * STEP;
        for (size_t m = 0; m < round.matches.size(); ++m) {
            const EventMatch& match = round.matches[m];
            double yc = 0;
            const bool first = round.index == 0 && (round.section == Section::Winners || round.section == Section::Losers);
            if (first) {
                const double top = round.section == Section::Winners ? TOP : winners_bottom + 40;
                yc = block_centre(top + static_cast<double>(m) * PITCH);
            } else if (round.section == Section::Winners || round.section == Section::Losers) {
                // Centred on the feeders of the same bracket.
                double sum = 0;
                int count = 0;
                // Later winners rounds and even losers rounds average two feeders; an odd losers
                // round has one WinnerOf source and keeps its height. Counting the LoserOf source
                // too would pull the losers bracket up towards the winners one.
                for (const SideSource& source : match.sources)
                    if (source.kind == SideSource::Kind::WinnerOf) {
                        sum += at[static_cast<size_t>(source.from.round)][static_cast<size_t>(source.from.match)].yc;
                        ++count;
                    }
                yc = count ? sum / count : TOP;
            }
            if (round.section == Section::Winners || round.section == Section::Losers) {
                at[r].push_back({x, yc});
                columns = std::max(columns, round.index + 1);
                if (round.section == Section::Winners && round.index == 0)
                    winners_bottom = TOP + static_cast<double>(round.matches.size()) * PITCH;
                // Overwritten round by round, so when the grand final is reached these hold the
                // heights of the two bracket finals.
                if (round.section == Section::Winners)
                    winners_final = yc;
                else
                    losers_final = yc;
            } else {
                // By now `columns` covers the longer of the two brackets, so this stands to the
                // right of both. With 4 losers rounds the grand final is at 10 + 4 * 216 = 874 and
                // the reset at 1090.
                const double gx = 10 + (columns + (round.section == Section::Reset ? 1 : 0)) * STEP;
                at[r].push_back({gx, (winners_final + losers_final) / 2});
            }
        }
    }
    return at;
}

} // namespace

QString event_round_title(const EventBracket& event, int round)
{
    if (round < 0 || round >= static_cast<int>(event.rounds.size()))
        return {};
    const EventRound& r = event.rounds[static_cast<size_t>(round)];
    // The highest index in a section marks its final, which gets a title of its own. With 3
    // winners rounds, index 2 is the final and index 1 is titled as round 2.
    int last_index = 0;
    for (const EventRound& other : event.rounds)
        if (other.section == r.section)
            last_index = std::max(last_index, other.index);
    const NamedValues number = {{QStringLiteral("r"), QString::number(r.index + 1)}};
    switch (r.section) {
    case Section::Winners:
        return r.index == last_index ? t(QStringLiteral("winners_final")) : t(QStringLiteral("winners_round"), number);
    case Section::Losers:
        return r.index == last_index ? t(QStringLiteral("losers_final")) : t(QStringLiteral("losers_round"), number);
    case Section::GrandFinal:
        return t(QStringLiteral("grand_final"));
    case Section::Reset:
        return t(QStringLiteral("grand_final_reset"));
    case Section::RoundRobin:
        return t(QStringLiteral("round_n"), number);
    case Section::Decider:
        return t(QStringLiteral("tiebreaker"));
    }
    return {};
}

std::vector<PaintItem> paint_event(const TournamentState& state)
{
    const EventBracket& event = state.event;
    std::vector<PaintItem> items;
    if (event.rounds.empty())
        return items;
    const std::vector<std::vector<Place>> at = layout(event);
    const QSet<const PlayerRecord*> out = out_players(event);
    const auto empty = empty_sides(event);
    // Side 0 ends 2 pixels above the centre and side 1 starts 2 below it: for a centre of 100 the
    // tops are 76 and 102.
    const auto box_top = [](double yc, int side) { return side == 0 ? yc - BOX_H - 2 : yc + 2; };

    // Legend: what the outline colours mean.
    items.push_back(rect_item(10, 8, 22, 20, QStringLiteral("#c44"), QStringLiteral("#141414"), 2));
    items.push_back(text_item(28, 14, t(QStringLiteral("legend_cpu")), QStringLiteral("#ccc"), 8, true));
    items.push_back(rect_item(130, 8, 142, 20, QStringLiteral("#4a90d9"), QStringLiteral("#141414"), 2));
    items.push_back(text_item(148, 14, t(QStringLiteral("legend_player")), QStringLiteral("#ccc"), 8, true));

    // Round titles, once per column of a section.
    for (size_t r = 0; r < event.rounds.size(); ++r) {
        if (at[r].empty())
            continue;
        double top = at[r].front().yc;
        for (const Place& p : at[r])
            top = std::min(top, p.yc);
        // True for each losers round, not just the first; the -1 they get as title_y is replaced
        // in the block below.
        const bool first_of_losers = event.rounds[r].section == Section::Losers;
        const double title_y = event.rounds[r].section == Section::Winners || event.type == TournamentType::RoundRobin
            ? TOP - 12
            : (first_of_losers ? -1 : top - BOX_H - NUMBER_H - 16);
        double y = title_y;
        if (first_of_losers) {
            // Every losers column carries its title on the line above the losers bracket.
            double losers_top = 1e9;
            for (size_t q = 0; q < event.rounds.size(); ++q)
                if (event.rounds[q].section == Section::Losers)
                    for (const Place& p : at[q])
                        losers_top = std::min(losers_top, p.yc);
            y = losers_top - BOX_H - NUMBER_H - 16;
        }
        items.push_back(text_item(at[r].front().x + BOX_W / 2, y, event_round_title(event, static_cast<int>(r)),
                                  QStringLiteral("#bbb"), 9, false, true));
    }

    // Connectors between a match and the one its winner goes to.
    for (size_t r = 0; r < event.rounds.size(); ++r)
        for (size_t m = 0; m < event.rounds[r].matches.size(); ++m) {
            const EventMatch& match = event.rounds[r].matches[m];
            const Place& to = at[r][m];
            for (size_t s = 0; s < 2; ++s) {
                const SideSource& source = match.sources[s];
                if (source.kind == SideSource::Kind::LoserOf || source.kind == SideSource::Kind::Seeded)
                    continue;
                // Both reset sides come from the grand final, so one line to the middle of the
                // match stands for the two.
                if (source.kind == SideSource::Kind::GrandFinalSide && s == 1)
                    continue;
                const Place& from = at[static_cast<size_t>(source.from.round)][static_cast<size_t>(source.from.match)];
                // A side's line ends at the middle of its box, 13 pixels above the centre for side
                // 0 and 13 below for side 1.
                const double target_y = source.kind == SideSource::Kind::GrandFinalSide ? to.yc : box_top(to.yc, static_cast<int>(s)) + BOX_H / 2;
                const double mid = to.x - 20;
                items.push_back(line_item(from.x + BOX_W, from.yc, mid, from.yc));
                items.push_back(line_item(mid, from.yc, mid, target_y));
                items.push_back(line_item(mid, target_y, to.x, target_y));
            }
        }

    // The matches.
    for (size_t r = 0; r < event.rounds.size(); ++r)
        for (size_t m = 0; m < event.rounds[r].matches.size(); ++m) {
            const EventMatch& match = event.rounds[r].matches[m];
            const Place& p = at[r][m];
            const bool bye = match.number == 0;
            if (!bye)
                items.push_back(text_item(p.x + 2, box_top(p.yc, 0) - NUMBER_H / 2 - 1,
                                          t(QStringLiteral("match_number"), {{QStringLiteral("n"), QString::number(match.number)}}),
                                          QStringLiteral("#999"), 7, true));
            for (int s = 0; s < 2; ++s) {
                const PlayerPtr& player = match.sides[static_cast<size_t>(s)];
                const double y = box_top(p.yc, s);
                QString label;
                QString colour = QStringLiteral("white");
                QString outline = QStringLiteral("#555");
                QString full;
                // An open side that cannot get a player any more shows as a bye at once, not as a
                // placeholder.
                const bool stays_empty = empty[r][m][static_cast<size_t>(s)];
                if (!match.filled[static_cast<size_t>(s)] && !stays_empty) {
                    label = placeholder(event, empty, match.sources[static_cast<size_t>(s)]);
                    colour = QStringLiteral("#888");
                } else if (!player) {
                    label = t(QStringLiteral("bye"));
                    colour = QStringLiteral("#666");
                    outline = QStringLiteral("#3a3a3a");
                } else {
                    full = QStringLiteral("[%1] ").arg(player->seed) + player->name;
                    label = cut(full);
                    outline = player->cpu ? QStringLiteral("#c44") : QStringLiteral("#4a90d9");
                    if (out.contains(player.get())) {
                        colour = QStringLiteral("#777");
                        outline = player->cpu ? QStringLiteral("#6a3030") : QStringLiteral("#34506e");
                    }
                }
                items.push_back(rect_item(p.x, y, p.x + BOX_W, y + BOX_H, outline, QStringLiteral("#141414"), 2));
                // Has to follow the rectangle directly, as items.back() must be that box; the
                // canvas looks for tooltips on rectangles only. A name that fits gets none, and
                // placeholders and byes get an empty text, which the canvas skips.
                if (full != label)
                    items.back().tooltip = full;
                const bool won = match.decided && match.played && match.winner == s;
                items.push_back(text_item(p.x + 6, y + BOX_H / 2, label, colour, 8, true, won));
            }
        }

    if (event.type == TournamentType::RoundRobin) {
        // The table, right of the rounds.
        const double x = 10 + static_cast<double>(event.rounds.size()) * STEP + 10;
        items.push_back(text_item(x, TOP - 12, t(QStringLiteral("standings")), QStringLiteral("#bbb"), 9, true, true));
        int place = 0;
        for (const Standing& s : round_robin_standings(event)) {
            // Uses `place` before ++place raises it for the text, so the first row stands at 62 +
            // 10 = 72 and is numbered 1.
            const double y = TOP + 10 + place * 20;
            const bool champion = event.champion == s.player;
            items.push_back(text_item(x, y, QStringLiteral("%1. %2").arg(++place).arg(cut(s.player->name)),
                                      champion ? QStringLiteral("#ffd700") : QStringLiteral("white"), 9, true, champion));
            items.push_back(text_item(x + BOX_W + 10, y, QStringLiteral("%1 \u2013 %2").arg(s.wins).arg(s.losses),
                                      QStringLiteral("#ccc"), 9, true));
        }
    } else if (event.champion) {
        // The last round is the reset, so the champion's box takes the column after it, whether or
        // not the reset was played.
        const Place& last = at.back().front();
        const double x = last.x + STEP;
        const double top = last.yc - BOX_H / 2;
        items.push_back(text_item(x + BOX_W / 2, top - 10, t(QStringLiteral("bracket_champion")), QStringLiteral("#ffd700"), 9, false, true));
        items.push_back(rect_item(x, top, x + BOX_W, top + BOX_H, QStringLiteral("#ffd700"), QStringLiteral("#141414"), 2));
        items.push_back(text_item(x + 6, top + BOX_H / 2, cut(QStringLiteral("[%1] ").arg(event.champion->seed) + event.champion->name),
                                  QStringLiteral("white"), 8, true, true));
    }

    // Comes last so that the frame lies over the boxes, and has no fill so that the names stay
    // visible. Each frame reaches 2 pixels beyond its box, so the two meet at the centre line.
    if (state.current_match && event.at(*state.current_match)) {
        const Place& p = at[static_cast<size_t>(state.current_match->round)][static_cast<size_t>(state.current_match->match)];
        for (int s = 0; s < 2; ++s) {
            const double y = box_top(p.yc, s);
            items.push_back(rect_item(p.x - 2, y - 2, p.x + BOX_W + 2, y + BOX_H + 2, QStringLiteral("#ff0"), QString(), 3));
        }
    }
    return items;
}

CanvasSize event_canvas_size(const TournamentState& state)
{
    double right = 280;
    double bottom = 180;
    // Builds the whole list just to measure it. Text widths are estimates: left-aligned text
    // counts as 120 pixels wide, and centred text as reaching 60 to the right of its point.
    for (const PaintItem& item : paint_event(state)) {
        const double item_right = item.kind == PaintItem::Kind::Text ? item.x1 + (item.left ? 120 : 60) : std::max(item.x1, item.x2);
        right = std::max(right, item_right);
        bottom = std::max(bottom, std::max(item.y1, item.y2));
    }
    return {static_cast<int>(right) + 20, static_cast<int>(bottom) + 24};
}

} // namespace taviro
