/*
 * Checks the single-elimination rules that need no window: who sits where at the drawing, which
 * match comes next, and how rows, stages and statistics are gathered. Typed rows become seeded
 * players, the seed order places them in round 0, and the scan then walks the rounds for a match
 * with somebody in it. Later rounds start out empty and byes stay in round 0 as matches with one
 * side, which the scan checks depend on.
 */
#include "test_support.h"

#include "tournament/bracket.h"
#include "tournament/tournament_state.h"

#include <QTest>

using namespace taviro;

namespace {

std::vector<PlayerPtr> players(int n)
{
    std::vector<ParticipantEntry> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), false});
    return collect_players(rows, n, nullptr);
}

// Each match as "a-b" with seeds, "-" for an empty side; matches joined by spaces.
QString describe(const Round& round)
{
    QStringList out;
    // A first round for five players reads "1v- 4v5 2v- 3v-".
    for (const Match& m : round) {
        const auto side = [](const PlayerPtr& p) { return p ? QString::number(p->seed) : QStringLiteral("-"); };
        out << side(m[0]) + QLatin1Char('v') + side(m[1]);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class BracketTest : public QObject {
    Q_OBJECT
private slots:
    void seed_order_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("order");
        // Even without players the list holds one pair, so there is always a final to fill.
        QTest::newRow("0 gives the smallest list") << 0 << QList<int>{1, 2};
        QTest::newRow("2") << 2 << QList<int>{1, 2};
        QTest::newRow("3 rounds up to 4") << 3 << QList<int>{1, 4, 2, 3};
        // Each doubling puts after seed s its opponent, field + 1 - s. From 1, 4, 2, 3 a field of
        // 8 gives 1 and 8, 4 and 5, 2 and 7, 3 and 6, each pair adding up to 9, which keeps seeds
        // 1 and 2 apart until the final.
        QTest::newRow("8") << 8 << QList<int>{1, 8, 4, 5, 2, 7, 3, 6};
        QTest::newRow("16") << 16 << QList<int>{1, 16, 8, 9, 4, 13, 5, 12, 2, 15, 7, 10, 3, 14, 6, 11};
        QTest::newRow("20 rounds up to 32")
            << 20 << QList<int>{1, 32, 16, 17, 8, 25, 9, 24, 4, 29, 13, 20, 5, 28, 12, 21,
                                2, 31, 15, 18, 7, 26, 10, 23, 3, 30, 14, 19, 6, 27, 11, 22};
    }
    void seed_order()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, order);
        const std::vector<int> got = seed_slot_order(n);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
    }

    void next_pow2()
    {
        // Powers of two stay as they are, and zero or negative counts give 1.
        const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {20, 32}};
        for (auto [n, p] : cases)
            QCOMPARE(_next_pow2(n), p);
    }

    void bracket_shapes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("rounds");
        QTest::newRow("2: one round, the final") << 2 << QStringList{"1v2"};
        QTest::newRow("3") << 3 << QStringList{"1v- 2v3", "-v-"};
        // Seeds 6 to 8 do not exist in this field of 8, so their opponents 3, 2 and 1 get the
        // byes. Nobody is moved to round 1 at the drawing.
        QTest::newRow("5") << 5 << QStringList{"1v- 4v5 2v- 3v-", "-v- -v-", "-v-"};
        QTest::newRow("6") << 6 << QStringList{"1v- 4v5 2v- 3v6", "-v- -v-", "-v-"};
        // In a field of 32, seed s meets 33 - s, which is above 20 for the seeds 1 to 12.
        QTest::newRow("20: byes for seeds 1 to 12")
            << 20
            << QStringList{"1v- 16v17 8v- 9v- 4v- 13v20 5v- 12v- 2v- 15v18 7v- 10v- 3v- 14v19 6v- 11v-",
                           "-v- -v- -v- -v- -v- -v- -v- -v-", "-v- -v- -v- -v-", "-v- -v-", "-v-"};
    }
    void bracket_shapes()
    {
        QFETCH(int, n);
        QFETCH(QStringList, rounds);
        const Bracket b = build_bracket(players(n));
        QStringList got;
        for (const Round& r : b)
            got << describe(r);
        QCOMPARE(got, rounds);
        // With three or more players in this table, match 0 is seed 1's bye; the scan must still
        // return it, since one filled side is enough.
        QCOMPARE(_find_next_se(b, 0, 0), std::optional<MatchPos>(MatchPos{0, 0}));
    }

    void scan_skips_empty_matches_and_continues_in_later_rounds()
    {
        Bracket b = build_bracket(players(5));
        QCOMPARE(_find_next_se(b, 0, 1), std::optional<MatchPos>(MatchPos{0, 1}));
        // Match 4 is past the end of round 0, so the scan moves on to later rounds, where nobody
        // has arrived yet.
        QCOMPARE(_find_next_se(b, 0, 4), std::optional<MatchPos>());
        // Seed 3 is put into the second match of round 1 by hand. The scan now skips the empty
        // match {1, 0} and stops at {1, 1}, although only one side is filled.
        b[1][1][1] = b[0][3][0];
        QCOMPARE(_find_next_se(b, 0, 4), std::optional<MatchPos>(MatchPos{1, 1}));
        QCOMPARE(_find_next_se(b, 1, 2), std::optional<MatchPos>());
        // A round outside the bracket gives no match.
        QCOMPARE(_find_next_se(b, 7, 0), std::optional<MatchPos>());
    }

    void collecting_closes_up_empty_rows_and_stops_at_the_format()
    {
        // The format of 5 counts rows, not players: two of the first five are blank, yet "Beyond"
        // in the sixth row is not pulled in. Names are trimmed, and the seeds run 1, 2, 3 without
        // gaps.
        const std::vector<ParticipantEntry> rows = {
            {"  Ryu ", true}, {"   ", false}, {"Ken", false}, {"", true}, {"\tChun\n", false}, {"Beyond", false},
        };
        const auto resolve = [](const QString& name) { return name == "Ken" ? QStringLiteral("chars/ken/ken.def") : name; };
        const std::vector<PlayerPtr> got = collect_players(rows, 5, resolve);
        QCOMPARE(got.size(), size_t(3));
        QCOMPARE(got[0]->name, QString("Ryu"));
        QVERIFY(got[0]->cpu);
        QCOMPARE(got[1]->path, QString("chars/ken/ken.def"));
        QCOMPARE(got[2]->name, QString("Chun"));
        QCOMPARE(got[2]->path, QString("Chun"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(got[static_cast<size_t>(i)]->seed, i + 1);
    }

    void random_stage_uses_only_rows_with_a_path()
    {
        std::mt19937 rng(7);
        QCOMPARE(choose_random_stage({}, rng), std::make_pair(QString(), QString("stages/training.def")));
        // A row may have an empty path or no path column at all. With no usable row left, the
        // result is the training stage with an empty name.
        QCOMPARE(choose_random_stage({{"No path", ""}, {"Short"}}, rng), std::make_pair(QString(), QString("stages/training.def")));
        const std::vector<QStringList> rows = {{"A", "stages/a.def"}, {"Gone", ""}, {"B", "stages/b.def"}};
        QSet<QString> seen;
        for (int i = 0; i < 60; ++i) {
            const auto [name, path] = choose_random_stage(rows, rng);
            // The path must belong to the same row as the name: "A" goes with stages/a.def.
            QVERIFY(path == "stages/" + name.toLower() + ".def");
            seen.insert(name);
        }
        QCOMPARE(seen, QSet<QString>({"A", "B"}));
    }

    void stats_records_are_per_participant_in_creation_order()
    {
        const auto player = [](const char* name, int seed) {
            return std::make_shared<PlayerRecord>(PlayerRecord{name, name, false, seed});
        };
        // `b` and `twin` share a name but are different participants.
        const PlayerPtr b = player("b", 1), a = player("a", 2), twin = player("b", 3);
        StatsTable stats;
        stats.get(b).wins = 2;
        stats.get(a);
        stats.get(twin);
        // The second call for `b` must find the record made by the first, not add one; the count
        // of 3 below depends on it.
        stats.get(b).losses = 1;
        QCOMPARE(stats.records().size(), size_t(3));
        QCOMPARE(stats.records()[0].player, b);
        QCOMPARE(stats.records()[0].record.wins, 2);
        QCOMPARE(stats.records()[0].record.losses, 1);
        QCOMPARE(stats.records()[2].record.wins, 0);
        // A shared name is told apart by the seed; a unique one stays bare;
        // a name that reads like another's label is numbered.
        stats.get(player("b [3]", 4));
        QCOMPARE(stats.labels(), QStringList({"b [1]", "a", "b [3]", "b [3] (2)"}));
    }
};

TAVIRO_TEST(BracketTest)
#include "bracket_test.moc"
