/*
 * Checks the tournament rules without any window: drawing, wins, byes, draws, statistics, reset
 * and the command line of a match. Most tests draw a bracket from a list of names, start it, and
 * then feed in results by side, 0 or 1, always for the current match; the state itself moves on to
 * the next one. Results count only after start() and while a match is left. Short strings such as
 * "1v5" show which seeds meet, so a test reads as the course of the event.
 */
#include "test_support.h"

#include "tournament/tournament_state.h"

#include <QTest>

using namespace taviro;

namespace {

// The number of rows is passed as the count to read, so no name is left out.
std::vector<PlayerPtr> named(const QStringList& names)
{
    std::vector<ParticipantEntry> rows;
    for (const QString& n : names)
        rows.push_back({n, false});
    return collect_players(rows, static_cast<int>(rows.size()), nullptr);
}

// Without a random generator the seeds follow the list: the first name is seed 1.
TournamentState drawn(const QStringList& names)
{
    TournamentState s;
    s.draw_players(named(names), nullptr);
    return s;
}

// The statistics of the `nth` participant named `name`.
StatRecord rec(const TournamentState& s, const QString& name, int nth = 0)
{
    // nth goes down only when the name matches, because && stops before it otherwise. For "Ryu"
    // with nth 1, the first Ryu lowers it to 0 and the second is returned.
    for (const auto& entry : s.stats.records())
        if (entry.player->name == name && nth-- == 0)
            return entry.record;
    qWarning("no statistics for %s", qPrintable(name));
    // No real record has negative counts, so a mistyped name fails the comparison instead of
    // passing as zero.
    return {-1, -1, -1};
}

// Writes the current match as its two seeds, with a dash for an empty side: "1v-" is seed 1 with a
// bye.
QString seeds(const TournamentState& s)
{
    const auto [a, b] = s._current_pair();
    const auto side = [](const PlayerPtr& p) { return p ? QString::number(p->seed) : QStringLiteral("-"); };
    return side(a) + QLatin1Char('v') + side(b);
}

} // namespace

class TournamentStateTest : public QObject {
    Q_OBJECT
private slots:
    void drawing_resets_the_state_and_points_at_the_first_match()
    {
        TournamentState s = drawn({"b", "A", "b", "c"});
        s.start();
        // Four players leave no bye, so this is a played match that counts. The zeros below
        // therefore come from the new drawing.
        s.record_win(0);
        const int serial = s.drawing_serial;
        s.draw_players(named({"x", "y", "z"}), nullptr);
        QVERIFY(s.drawn && !s.started && !s.is_draw_rematch);
        QCOMPARE(s.total_matches, 0);
        QCOMPARE(s.stats.records().size(), size_t(3));
        QCOMPARE(s.stats.records()[0].record.matches, 0);
        QCOMPARE(s.current_match, std::optional<MatchPos>(MatchPos{0, 0}));
        QCOMPARE(seeds(s), QString("1v-"));
        // Only a change is required, not a particular step, so that a holder of the old number can
        // tell that the bracket was replaced.
        QVERIFY(s.drawing_serial != serial);
    }

    void shuffled_drawing_renumbers_seeds_in_shuffled_order()
    {
        std::mt19937 rng(3);
        TournamentState s;
        std::vector<PlayerPtr> list = named({"a", "b", "c", "d", "e", "f", "g", "h"});
        // The seeds are written into the shared player records, so the list kept here shows them
        // afterwards, still in its own order.
        s.draw_players(list, &rng);
        QStringList order;
        for (const PlayerPtr& p : list)
            order << QString::number(p->seed);
        // Eight different seeds mean none was lost or given twice; the next check rules out the
        // unshuffled order.
        QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 8);
        QVERIFY(order != QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
        // The statistics keep the list order whatever the seeding.
        QCOMPARE(s.stats.records()[0].player->name, QString("a"));
        QCOMPARE(s.bracket[0][0][0]->seed, 1);
        QCOMPARE(s.bracket[0][0][1]->seed, 8);
    }

    void five_players_play_to_the_champion()
    {
        // Five players fill a bracket of eight, whose first round is 1 and a bye, 4 against 5, 2
        // and a bye, 3 and a bye.
        TournamentState s = drawn({"s1", "s2", "s3", "s4", "s5"});
        QCOMPARE(s.record_win(0), TournamentState::Win::Ignored); // not started
        QVERIFY(s.start());
        QCOMPARE(seeds(s), QString("1v-"));
        QCOMPARE(s.record_win(1), TournamentState::Win::Ignored); // the bye side cannot win
        QCOMPARE(s.record_win(0), TournamentState::Win::Advanced);
        QCOMPARE(s.bracket[1][0][0]->name, QString("s1"));
        QCOMPARE(seeds(s), QString("4v5"));
        s.record_win(1);
        // Compares addresses: the next round points to the same player, not to a copy.
        QCOMPARE(s.bracket[1][0][1].get(), s.bracket[0][1][1].get()); // the same record moves on
        QCOMPARE(seeds(s), QString("2v-"));
        s.record_win(0);
        QCOMPARE(seeds(s), QString("3v-"));
        s.record_win(0);
        QCOMPARE(s.current_match, std::optional<MatchPos>(MatchPos{1, 0}));
        // The winners of matches 0 and 1 meet in match 0 of the next round, those of 2 and 3 in
        // match 1.
        QCOMPARE(seeds(s), QString("1v5"));
        s.record_win(0);
        QCOMPARE(seeds(s), QString("2v3"));
        s.record_win(1);
        QCOMPARE(s.current_match, std::optional<MatchPos>(MatchPos{2, 0}));
        // Seed 3 beat seed 2 from side 1 and so stands on side 1 of the final, against seed 1.
        QCOMPARE(s.record_win(1), TournamentState::Win::Champion);
        QVERIFY(!s.current_match);
        // Three byes advanced their players without a match.
        QCOMPARE(s.total_matches, 4);
        QCOMPARE(s.stats.records()[0].player->name, QString("s1"));
        QCOMPARE(rec(s, "s1").wins, 1);
        QCOMPARE(rec(s, "s1").losses, 1);
        QCOMPARE(rec(s, "s1").matches, 2);
        QCOMPARE(rec(s, "s3").wins, 2); // the semi-final and the final, not its bye
        QCOMPARE(rec(s, "s3").matches, 2);
        QCOMPARE(rec(s, "s2").matches, 1);
        QCOMPARE(s.champion->name, QString("s3"));
    }

    void a_draw_is_replayed_once_then_eliminates_both()
    {
        TournamentState s = drawn({"a", "b", "c", "d"});
        s.start();
        // The first draw leaves the match current and counts nothing; it only sets the rematch
        // flag.
        QCOMPARE(s.record_draw(), TournamentState::Draw::Rematch);
        QVERIFY(s.is_draw_rematch);
        QCOMPARE(s.total_matches, 0);
        QCOMPARE(s.stats.records()[0].record.matches, 0);
        // Set by hand so that the check below can see it cleared once the match is over.
        s.current_stage_name = "Dojo";
        QCOMPARE(s.record_draw(), TournamentState::Draw::BothEliminated);
        QVERIFY(!s.is_draw_rematch);
        QVERIFY(s.current_stage_name.isEmpty());
        QCOMPARE(s.total_matches, 1);
        QCOMPARE(rec(s, "a").losses, 1);
        QCOMPARE(rec(s, "d").matches, 1);
        // Nobody advances, so the place in the final stays empty.
        QVERIFY(!s.bracket[1][0][0]);
        // Seed 2 wins the other semi-final and meets nobody in the final: a bye.
        QCOMPARE(seeds(s), QString("2v3"));
        s.record_win(0);
        QCOMPARE(seeds(s), QString("-v2"));
        // Side 0 is empty, so only side 1 can win this match, and doing so makes b champion.
        QCOMPARE(s.record_win(1), TournamentState::Win::Champion);
        // The final was a bye: played were the draw and the other semi-final.
        QCOMPARE(s.total_matches, 2);
        QCOMPARE(rec(s, "b").wins, 1);
        QCOMPARE(rec(s, "b").matches, 1);
        QCOMPARE(s.champion->name, QString("b"));
    }

    void a_double_draw_in_the_final_ends_with_no_champion()
    {
        TournamentState s = drawn({"a", "b"});
        s.start();
        QCOMPARE(s.record_draw(), TournamentState::Draw::Rematch);
        QCOMPARE(s.record_draw(), TournamentState::Draw::BothEliminated);
        // With no match left the event is over, and later results of either kind are ignored
        // without changing anything.
        QVERIFY(!s.current_match);
        QCOMPARE(s.total_matches, 1);
        QCOMPARE(s.record_win(0), TournamentState::Win::Ignored);
        QCOMPARE(s.record_draw(), TournamentState::Draw::Ignored);
    }

    void a_win_in_the_rematch_counts_like_any_win()
    {
        TournamentState s = drawn({"a", "b"});
        s.start();
        s.record_draw();
        QCOMPARE(s.record_win(1), TournamentState::Win::Champion);
        QVERIFY(!s.is_draw_rematch);
        QCOMPARE(rec(s, "b").wins, 1);
        QCOMPARE(rec(s, "a").losses, 1);
        // The draw and its replay together count as one match.
        QCOMPARE(s.total_matches, 1);
    }

    void participants_with_one_name_keep_their_own_records()
    {
        // The first round is seed 1 against 4 and seed 2 against 3, so each Ryu meets a Ken and
        // the two Ryus meet in the final.
        TournamentState s = drawn({"Ryu", "Ken", "Ryu", "Ken"});
        QCOMPARE(s.stats.records().size(), size_t(4));
        s.start();
        s.record_win(0); // seed 1 Ryu beats seed 4 Ken
        s.record_win(1); // seed 3 Ryu beats seed 2 Ken
        s.record_win(0); // seed 1 Ryu is champion
        // The last argument picks the namesake in list order: 0 is seed 1, who won twice, and 1 is
        // seed 3, who won once and lost the final. Records kept by name would have merged them.
        QCOMPARE(rec(s, "Ryu", 0).wins, 2);
        QCOMPARE(rec(s, "Ryu", 0).matches, 2);
        QCOMPARE(rec(s, "Ryu", 1).wins, 1);
        QCOMPARE(rec(s, "Ryu", 1).losses, 1);
        QCOMPARE(rec(s, "Ken", 0).losses, 1);
        QCOMPARE(rec(s, "Ken", 1).losses, 1);
        QCOMPARE(s.stats.labels(), QStringList({"Ryu [1]", "Ken [2]", "Ryu [3]", "Ken [4]"}));
    }

    void reset_forgets_everything()
    {
        TournamentState s = drawn({"a", "b"});
        s.start();
        s.record_win(0);
        QVERIFY(s.champion);
        s.reset_state();
        QVERIFY(!s.drawn && !s.started && !s.current_match && s.bracket.empty() && s.stats.empty() && !s.champion);
        // A reset state has no bracket, so it cannot be started until the next drawing.
        QVERIFY(!s.start());
    }

    // QTest calls the function with the _data suffix first and then runs match_arguments() once
    // per row. The column names must match those fetched there.
    void match_arguments_data()
    {
        QTest::addColumn<bool>("motif");
        QTest::addColumn<bool>("cpu1");
        QTest::addColumn<bool>("cpu2");
        QTest::addColumn<bool>("rematch");
        QTest::addColumn<QStringList>("args");
        const QStringList tail = {"-width", "1280", "-height", "720", "-windowed"};
        QTest::newRow("humans") << false << false << false << false
                                << QStringList{"-p1", "chars/a.def", "-p2", "B", "-s", "stages/x.def", "-rounds", "2"} + tail;
        // The screenpack adds -r at the very front, and the AI level appears only for the side
        // played by the CPU, here p2.
        QTest::newRow("screenpack, side 1 CPU") << true << false << true << false
                                                << QStringList{"-r", "data/sys.def", "-p1", "chars/a.def", "-p2", "B", "-p2.ai", "6",
                                                               "-s", "stages/x.def", "-rounds", "2"} + tail;
        // A rematch is played over one round instead of two.
        QTest::newRow("both CPU, rematch") << false << true << true << true
                                           << QStringList{"-p1", "chars/a.def", "-p2", "B", "-p1.ai", "6", "-p2.ai", "6",
                                                          "-s", "stages/x.def", "-rounds", "1"} + tail;
    }
    void match_arguments()
    {
        QFETCH(bool, motif);
        QFETCH(bool, cpu1);
        QFETCH(bool, cpu2);
        QFETCH(bool, rematch);
        QFETCH(QStringList, args);
        MatchLaunch launch;
        // Left unset in the other rows, which must then have no -r argument.
        if (motif)
            launch.motif = QStringLiteral("data/sys.def");
        launch.p1 = PlayerRecord{"A", "chars/a.def", false, 1};
        launch.p2 = PlayerRecord{"B", "", false, 2}; // no path: the name is passed
        launch.p1_cpu = cpu1;
        launch.p2_cpu = cpu2;
        // Given in every row, even with two humans, where it must not show up in the arguments.
        launch.ai_level = 6;
        launch.stage_path = "stages/x.def";
        launch.rematch = rematch;
        launch.resolution = {"-width", "1280", "-height", "720", "-windowed"};
        QCOMPARE(taviro::match_arguments(launch), args);
    }
};

TAVIRO_TEST(TournamentStateTest)
#include "tournament_state_test.moc"
