/*
 * Checks the rectangles, lines and texts that paint_se_tree and paint_hint return for a given
 * canvas size, with no widget involved. Brackets come from the real collecting and seeding code,
 * go to the painter with an optional highlighted match, and the returned list is split by kind
 * before coordinates, colours and labels are compared. Many checks pick items by index, so the
 * painting order is fixed here too: two boxes per match, round by round from the top, stubs before
 * connectors, and the highlight last.
 */
#include "test_support.h"

#include "tournament/bracket_painting.h"
#include "tournament/tournament_state.h"

#include <QTest>

using namespace taviro;

namespace {

using Kind = PaintItem::Kind;

// The rows fill the format exactly, so P1 to Pn get the seeds 1 to n and `cpu_first` marks seed 1
// alone.
Bracket bracket_of(int n, bool cpu_first = false)
{
    std::vector<ParticipantEntry> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), cpu_first && i == 1});
    return build_bracket(collect_players(rows, n, nullptr));
}

// An empty `colour` matches any colour. The painting order is kept, which callers that index the
// result rely on.
std::vector<PaintItem> of_kind(const std::vector<PaintItem>& items, Kind kind, const QString& colour = {})
{
    std::vector<PaintItem> out;
    for (const PaintItem& i : items)
        if (i.kind == kind && (colour.isEmpty() || i.colour == colour))
            out.push_back(i);
    return out;
}

// The distinct values of one coordinate, sorted.
QList<double> distinct(const std::vector<PaintItem>& items, double PaintItem::*field)
{
    // Values are compared exactly, without a tolerance, so boxes of one column count as one value
    // only if their coordinates are identical.
    QList<double> values;
    for (const PaintItem& i : items)
        if (!values.contains(i.*field))
            values << i.*field;
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

class BracketPaintingTest : public QObject {
    Q_OBJECT
private slots:
    void eight_field_on_800_by_600()
    {
        // Five players need a field of 8: 4 + 2 + 1 = 7 matches. The highlighted match lies in the
        // middle round, away from the canvas edges.
        const Bracket b = bracket_of(5, true);
        const auto items = paint_se_tree(b, MatchPos{1, 1}, 800, 600, 118, 22);
        const auto boxes = of_kind(items, Kind::Rect);
        // The highlight's two outlines are the last rectangles painted; dropping them leaves the
        // players' boxes.
        const auto player_boxes = std::vector<PaintItem>(boxes.begin(), boxes.end() - 2);
        QCOMPARE(player_boxes.size(), size_t(2 * 7));
        // Three columns have two steps between them: (800 - 118 - 2 * 10) / 2 = 331, so they start
        // at 10, 341 and 672.
        QCOMPARE(distinct(player_boxes, &PaintItem::x1), QList<double>({10, 341, 672}));
        QCOMPARE(distinct(player_boxes, &PaintItem::x2), QList<double>({128, 459, 790}));

        // Box centres: round 0 at 84, 228, 372, 516; round 1 at 156, 444; the final at 300.
        QList<double> centres;
        // Boxes come in pairs, side 0 above side 1. Round 0 shares 600 - 2 * 12 = 576 pixels among
        // 4 matches, 144 each, so the first centre is 12 + 72 = 84. A later match sits midway
        // between the two that feed it, as 156 does between 84 and 228.
        for (size_t i = 0; i < player_boxes.size(); i += 2) {
            QCOMPARE(player_boxes[i].y2 + 2, player_boxes[i + 1].y1 - 2); // 4 pixels apart around the centre
            centres << player_boxes[i].y2 + 2;
        }
        QCOMPARE(centres, QList<double>({84, 228, 372, 516, 156, 444, 300}));

        // Colours and labels: seed 1 has the CPU flag, byes and empty sides are grey.
        QCOMPARE(player_boxes[0].colour, QString("#c44"));
        QCOMPARE(player_boxes[1].colour, QString("#555"));
        // Box 2 is the upper side of the second match, seed 4 against seed 5: an ordinary player
        // without the CPU flag.
        QCOMPARE(player_boxes[2].colour, QString("#4a90d9"));
        for (const PaintItem& box : player_boxes) {
            QCOMPARE(box.fill, QString("#141414"));
            QCOMPARE(box.width, 2.0);
        }
        const auto texts = of_kind(items, Kind::Text);
        QCOMPARE(texts[0].text, QString("[1] P1"));
        // A text is placed by its middle: 10 + 118 / 2 = 69 across, and above the match centre by
        // the 2 pixel gap plus half the box height, 2 + 11 = 13.
        QCOMPARE(texts[0].x1, 69.0);
        QCOMPARE(texts[0].y1, 84.0 - 13);
        QCOMPARE(texts[1].text, QString("BYE"));
        QCOMPARE(texts[0].font_points, 8);

        // Stubs from the boxes of every round but the last, then the connectors.
        const auto lines = of_kind(items, Kind::Line, "#888");
        // The 4 + 2 matches before the final have one stub each, and each of the 3 pairs feeding a
        // later match adds a vertical and a horizontal line.
        QCOMPARE(lines.size(), size_t(6 + 2 * 3));
        QCOMPARE(lines[0].x1, 128.0);
        QCOMPARE(lines[0].x2, 136.0);
        const PaintItem& vertical = lines[6];
        QCOMPARE(QList<double>({vertical.x1, vertical.y1, vertical.x2, vertical.y2}), QList<double>({136, 84, 136, 228}));
        const PaintItem& across = lines[7];
        QCOMPARE(QList<double>({across.x1, across.y1, across.x2, across.y2}), QList<double>({136, 156, 341, 156}));
        // Round 1 boxes end at 459 and their stubs add 8, so the line into the final starts at
        // 467.
        const PaintItem& into_final = lines.back();
        QCOMPARE(QList<double>({into_final.x1, into_final.y1, into_final.x2}), QList<double>({467, 300, 672}));

        // The highlight comes last, around round 1, match 1.
        const PaintItem& top = boxes[boxes.size() - 2];
        const PaintItem& bottom = boxes.back();
        QCOMPARE(top.colour, QString("#ff0"));
        QVERIFY(top.fill.isEmpty());
        QCOMPARE(top.width, 3.0);
        // Each outline runs 2 pixels outside its player's box, so the two meet exactly at the
        // match centre, 444.
        QCOMPARE(QList<double>({top.x1, top.y1, top.x2, top.y2}), QList<double>({339, 444 - 24 - 2, 461, 444 - 2 + 2}));
        QCOMPARE(QList<double>({bottom.y1, bottom.y2}), QList<double>({444, 444 + 2 + 22 + 2}));
        QCOMPARE(items.back().colour, QString("#ff0"));
    }

    void two_players_make_one_column_without_connectors()
    {
        const auto items = paint_se_tree(bracket_of(2), MatchPos{0, 0}, 800, 600, 118, 22);
        QVERIFY(of_kind(items, Kind::Line).empty());
        // Filtering by the player colour keeps the highlight's outlines, which start further left,
        // out of the column count. One round also means there are no steps to divide the width by.
        QCOMPARE(distinct(of_kind(items, Kind::Rect, "#4a90d9"), &PaintItem::x1), QList<double>({10}));
        QCOMPARE(of_kind(items, Kind::Rect, "#ff0").size(), size_t(2));
        QCOMPARE(of_kind(items, Kind::Rect, "#4a90d9")[0].y2, 12 + 288.0 - 2);
    }

    void small_canvas_keeps_the_minimum_geometry()
    {
        // 32 field: 16 first-round matches need 800 pixels of height whatever the canvas.
        const auto items = paint_se_tree(bracket_of(20), std::nullopt, 50, 10, 118, 22);
        const auto boxes = of_kind(items, Kind::Rect);
        // A field of 32 has 16 + 8 + 4 + 2 + 1 = 31 matches.
        QCOMPARE(boxes.size(), size_t(2 * 31));
        QCOMPARE(boxes[0].y2 + 2, 12 + 25.0);
        // Index 30 is the upper box of match 15, the last one of round 0.
        QCOMPARE(boxes[30].y2 + 2, 12 + 15 * 50 + 25.0);
        // Width 280: 142 usable pixels over four steps.
        QCOMPARE(distinct(boxes, &PaintItem::x1).last(), 10 + 142.0);
        QVERIFY(of_kind(items, Kind::Rect, "#ff0").empty());
    }

    void highlight_outside_the_bracket_or_empty_bracket_paints_nothing_extra()
    {
        // Four players make rounds 0 and 1 only, so a position in round 5 must be ignored, not
        // used as an index.
        QVERIFY(of_kind(paint_se_tree(bracket_of(4), MatchPos{5, 0}, 800, 600, 118, 22), Kind::Rect, "#ff0").empty());
        QVERIFY(paint_se_tree({}, MatchPos{0, 0}, 800, 600, 118, 22).empty());
    }

    void labels_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << 1 << "Ryu" << "[1] Ryu";
        QTest::newRow("exactly 14") << 1 << "Abcdefghij" << "[1] Abcdefghij";
        // The limit of 14 characters includes the seed and the ellipsis: 4 for "[1] ", 9 of the
        // name and 1 for the ellipsis.
        QTest::newRow("15 characters, 19 with the seed") << 1 << "Abcdefghijklmno" << QString::fromUtf8("[1] Abcdefghi\u2026");
        // Each face takes two QChars but counts as one character: 5 for "[12] ", 8 faces and the
        // ellipsis make 14. Counting QChars would keep fewer faces and could cut one in half.
        QTest::newRow("wide characters are not split") << 12 << QString::fromUtf8("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600")
                                                      << QString::fromUtf8("[12] \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\u2026");
    }
    void labels()
    {
        QFETCH(int, seed);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(side_label(std::make_shared<PlayerRecord>(PlayerRecord{name, name, false, seed})), label);
        QCOMPARE(side_label(nullptr), QString("BYE"));
    }

    void hint_is_centred_on_at_least_200()
    {
        const auto wide = paint_hint("Press", 801);
        QCOMPARE(wide.size(), size_t(1));
        // The middle is a whole number: 801 gives 400, not 400.5.
        QCOMPARE(QList<double>({wide[0].x1, wide[0].y1}), QList<double>({400, 50}));
        QCOMPARE(wide[0].colour, QString("#888"));
        QCOMPARE(wide[0].font_points, 12);
        QCOMPARE(paint_hint("Press", 10)[0].x1, 100.0);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below it.
TAVIRO_TEST(BracketPaintingTest)
#include "bracket_painting_test.moc"
