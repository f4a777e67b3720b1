/*
 * Turns a bracket into a flat list of paint items in unscaled canvas pixels. paint_se_tree first
 * fixes the vertical centre of the matches, sharing the height out over round 0 and averaging the
 * two feeding matches after that, and then spreads the rounds over the width as columns. Boxes and
 * texts come first, then connectors, the champion and the outline of the current match; later
 * items lie on top, so this order matters. bracket_canvas_size uses the same margins and spacing
 * and has to change together with paint_se_tree.
 */
#include "tournament/bracket_painting.h"

#include "i18n/translations.h"

#include <QList>
#include <algorithm>

namespace taviro {

namespace {

const QString LINE_COLOUR = QStringLiteral("#888");
const QString BOX_FILL = QStringLiteral("#141414");
const QString LABEL_FONT = QStringLiteral("Segoe UI");

PaintItem line(double x1, double y1, double x2, double y2)
{
    return PaintItem::line(x1, y1, x2, y2, LINE_COLOUR);
}

PaintItem rect(double x1, double y1, double x2, double y2, const QString& outline, const QString& fill, double width)
{
    return PaintItem::rect(x1, y1, x2, y2, outline, fill, width);
}

PaintItem text(double x, double y, const QString& content, const QString& colour, int points)
{
    return PaintItem::label(x, y, content, colour, LABEL_FONT, points);
}

QString side_colour(const PlayerPtr& side)
{
    if (!side)
        return QStringLiteral("#555");
    return side->cpu ? QStringLiteral("#c44") : QStringLiteral("#4a90d9");
}

} // namespace

PaintItem PaintItem::rect(double x1, double y1, double x2, double y2, const QString& outline, const QString& fill, double width)
{
    PaintItem item;
    item.kind = Kind::Rect;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = outline;
    item.fill = fill;
    item.width = width;
    return item;
}

PaintItem PaintItem::line(double x1, double y1, double x2, double y2, const QString& colour, double width)
{
    // Both kinds keep two corner points and a width, so a line is a rectangle with its kind
    // switched and its fill left empty.
    PaintItem item = rect(x1, y1, x2, y2, colour, QString(), width);
    item.kind = Kind::Line;
    return item;
}

PaintItem PaintItem::label(double x, double y, const QString& content, const QString& colour, const QString& family, int points,
                           bool left, bool bold)
{
    PaintItem item;
    item.kind = Kind::Text;
    item.x1 = x;
    item.y1 = y;
    item.text = content;
    item.colour = colour;
    item.font_family = family;
    item.font_points = points;
    item.left = left;
    item.bold = bold;
    return item;
}

QString side_label(const PlayerPtr& side)
{
    if (!side)
        return t(QStringLiteral("bye"));
    const QString label = QStringLiteral("[%1] ").arg(side->seed) + side->name;
    // Counting code points instead of UTF-16 units keeps a cut from splitting a surrogate pair.
    // The seed prefix counts too: "[1] Alexander the Great" becomes "[1] Alexander" and the
    // ellipsis.
    const QList<uint> points = label.toUcs4();
    if (points.size() <= 14)
        return label;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), 13) + QStringLiteral("\u2026");
}

std::vector<PaintItem> paint_hint(const QString& hint, int canvas_width)
{
    return {text(std::max(canvas_width, 200) / 2, 50, hint, QStringLiteral("#888"), 12)};
}

CanvasSize bracket_canvas_size(const Bracket& bracket, int box_w, int box_h)
{
    if (bracket.empty() || bracket.front().empty())
        return {280, 180};
    const int rounds = static_cast<int>(bracket.size());
    const int first = static_cast<int>(bracket.front().size());
    // Each column step holds a box, its 8-pixel stub and a connector of 12.
    const int width = 20 + box_w + (rounds - 1) * (box_w + 20);
    // A match takes two boxes, 2 pixels on either side of its centre line and 2 more to the next
    // match. With box_h 22 that is 50 pixels, so eight first-round matches need 24 + 400 = 424.
    const int height = 24 + first * (2 * box_h + 6);
    return {std::max(width, 280), std::max(height, 180)};
}

std::vector<PaintItem> paint_se_tree(const Bracket& bracket, const std::optional<MatchPos>& current, int canvas_width,
                                     int canvas_height, int box_w, int box_h, const PlayerPtr& champion)
{
    std::vector<PaintItem> items;
    const int rounds = static_cast<int>(bracket.size());
    if (rounds == 0 || bracket.front().empty())
        return items;
    const int first = static_cast<int>(bracket.front().size());
    const double bw = box_w;
    const double bh = box_h;
    const double width = std::max(canvas_width, 280);
    const double height = std::max(canvas_height, 180);

    // On a canvas that is too low the bands keep their minimum height, so the drawing runs past
    // the bottom edge instead of overlapping its boxes.
    const double available = std::max(height - 24, first * (2 * bh + 6));
    const double band = available / first;
    std::vector<std::vector<double>> centres(static_cast<size_t>(rounds));
    // Height 224 with four matches and box_h 22 gives bands of 50 and centres 37, 87, 137 and 187;
    // the next round then gets 62 and 162, and the final 112.
    for (int m = 0; m < first; ++m)
        centres[0].push_back(12 + m * band + band / 2);
    for (int r = 1; r < rounds; ++r) {
        const auto& before = centres[static_cast<size_t>(r) - 1];
        for (int m = 0; m < static_cast<int>(bracket[static_cast<size_t>(r)].size()); ++m) {
            const size_t a = static_cast<size_t>(2 * m);
            // A malformed bracket (a round longer than half the one before) keeps
            // its extra matches on the last known centre instead of reading past it.
            const double ya = before[std::min(a, before.size() - 1)];
            const double yb = before[std::min(a + 1, before.size() - 1)];
            centres[static_cast<size_t>(r)].push_back((ya + yb) / 2);
        }
    }

    const double usable = std::max(width - 20 - bw, bw);
    // A lone round stays at the left margin, and the test avoids dividing by zero. At the width
    // from bracket_canvas_size the step comes out as box_w + 20.
    const double step = rounds > 1 ? usable / (rounds - 1) : 0;
    const auto column = [&](int r) { return 10 + r * step; };
    const auto box_top = [&](double yc, int side) { return side == 0 ? yc - bh - 2 : yc + 2; };

    for (int r = 0; r < rounds; ++r) {
        const double x = column(r);
        const Round& round = bracket[static_cast<size_t>(r)];
        for (int m = 0; m < static_cast<int>(round.size()); ++m) {
            const double yc = centres[static_cast<size_t>(r)][static_cast<size_t>(m)];
            for (int side = 0; side < 2; ++side) {
                const PlayerPtr& p = round[static_cast<size_t>(m)][static_cast<size_t>(side)];
                const double y = box_top(yc, side);
                items.push_back(rect(x, y, x + bw, y + bh, side_colour(p), BOX_FILL, 2));
                // The tooltip has to be set before the text is pushed, while items.back() is still
                // the box.
                if (p && side_label(p).endsWith(QStringLiteral("\u2026")))
                    items.back().tooltip = QStringLiteral("[%1] ").arg(p->seed) + p->name;
                items.push_back(text(x + bw / 2, y + bh / 2, side_label(p), QStringLiteral("white"), 8));
            }
            if (r < rounds - 1)
                items.push_back(line(x + bw, yc, x + bw + 8, yc));
        }
    }

    // A vertical line joins the stubs of the two feeding matches, and a horizontal one leads from
    // its middle, the next match's centre, to the next column. The clamped indexes follow the same
    // rule as the centres above.
    for (int r = 0; r + 1 < rounds; ++r) {
        const double xp = column(r) + bw + 8;
        const auto& here = centres[static_cast<size_t>(r)];
        const auto& next = centres[static_cast<size_t>(r) + 1];
        for (size_t k = 0; k < next.size(); ++k) {
            const size_t a = std::min(2 * k, here.size() - 1);
            const size_t b = std::min(2 * k + 1, here.size() - 1);
            items.push_back(line(xp, here[a], xp, here[b]));
            items.push_back(line(xp, next[k], column(r + 1), next[k]));
        }
    }

    if (champion) {
        // Above the final, where its column is free: the champion's box, a
        // gold line down to the final and a caption over the box.
        const double x = column(rounds - 1);
        const double yc = centres.back().front();
        // The box ends 18 pixels above the final's upper box, which leaves room for the gold line.
        // With the final at 112 and box_h 22 it spans 48 to 70, and the upper box starts at 88.
        const double top = yc - 2 * bh - 20;
        const QString gold = QStringLiteral("#ffd700");
        PaintItem link = line(x + bw / 2, top + bh, x + bw / 2, box_top(yc, 0));
        link.colour = gold;
        items.push_back(link);
        items.push_back(rect(x, top, x + bw, top + bh, gold, BOX_FILL, 2));
        items.push_back(text(x + bw / 2, top + bh / 2, side_label(champion), QStringLiteral("white"), 8));
        items.push_back(text(x + bw / 2, top - 9, t(QStringLiteral("bracket_champion")), gold, 8));
    }

    // inside() guards the look-up in centres, which has one entry per match of the bracket. The
    // outlines are left unfilled on purpose: TournamentPage::_show_current_match finds the current
    // match by looking for rectangles without a fill.
    if (current && inside(bracket, *current)) {
        const double x = column(current->round);
        const double yc = centres[static_cast<size_t>(current->round)][static_cast<size_t>(current->match)];
        for (int side = 0; side < 2; ++side) {
            const double y = box_top(yc, side);
            items.push_back(rect(x - 2, y - 2, x + bw + 2, y + bh + 2, QStringLiteral("#ff0"), QString(), 3));
        }
    }
    return items;
}

} // namespace taviro
