/*
 * Checks that a tournament written to bytes and read back is the same tournament, without a window
 * or an engine. Events are drawn and played on a plain TournamentState, passed through
 * tournament_file_bytes and read_tournament_file, and compared through short texts built by sides
 * and stats. Comparing texts is needed because the state read back has player objects of its own,
 * so pointers cannot match. Further tests load a bracket in the older form and feed in damaged
 * files, which must be refused with a reason.
 */
#include "test_support.h"

#include "tournament/tournament_file.h"
#include "tournament/tournament_texts.h"

#include <QTest>

using namespace taviro;

// Lets the enum be carried in a QTest data column. The macro has to stand outside any namespace
// and before the first use of the type there.
Q_DECLARE_METATYPE(taviro::TournamentType)

namespace {

std::vector<PlayerPtr> players(int n)
{
    std::vector<ParticipantEntry> rows;
    // The accented letter makes the names depend on the text encoding, and every third player is a
    // CPU, so both kinds pass through the file.
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("P%1 \u00e9").arg(i), i % 3 == 0});
    return collect_players(rows, n, [](const QString& name) { return QStringLiteral("chars/") + name; });
}

// Every side of every round by seed, "-" for nobody.
QString sides(const TournamentState& state)
{
    // Both stores are walked, so one helper serves all types: single elimination keeps its matches
    // in bracket, the others in event.rounds. A decided event match has the winning side added at
    // the end, so "1v20" is seed 1 against seed 2, won by side 0.
    QStringList out;
    const auto seed = [](const PlayerPtr& p) { return p ? QString::number(p->seed) : QStringLiteral("-"); };
    for (const Round& round : state.bracket)
        for (const Match& m : round)
            out << seed(m[0]) + QLatin1Char('v') + seed(m[1]);
    for (const EventRound& round : state.event.rounds)
        for (const EventMatch& m : round.matches)
            out << seed(m.sides[0]) + QLatin1Char('v') + seed(m.sides[1]) + (m.decided ? QString::number(m.winner) : QString());
    return out.join(QLatin1Char(' '));
}

QString stats(const TournamentState& state)
{
    // Each entry reads seed:wins/losses/matches, so "4:1/0/1" is one win in one match for seed 4.
    // The entries are sorted so that the order of the records does not matter.
    QStringList out;
    for (const auto& entry : state.stats.records())
        out << QStringLiteral("%1:%2/%3/%4").arg(entry.player->seed).arg(entry.record.wins).arg(entry.record.losses).arg(entry.record.matches);
    out.sort();
    return out.join(QLatin1Char(' ')) + QStringLiteral(" total %1").arg(state.total_matches);
}

// Must build the same path as the lambda in players, since the round trip compares paths after
// reading.
QString resolve_path(const QString& name)
{
    return QStringLiteral("chars/") + name;
}

} // namespace

class TournamentFileTest : public QObject {
    Q_OBJECT
private slots:
    // Each type, at several points of the event (results as side numbers, "d" for a draw).
    void round_trip_data()
    {
        QTest::addColumn<TournamentType>("type");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("results");
        QTest::newRow("single, drawn only") << TournamentType::Single << 5 << QString();
        QTest::newRow("single, in a rematch") << TournamentType::Single << 5 << QStringLiteral("0 1 d");
        QTest::newRow("single, finished") << TournamentType::Single << 3 << QStringLiteral("0 0 1");
        QTest::newRow("double, drawn only") << TournamentType::Double << 6 << QString();
        QTest::newRow("double, midway with a double draw") << TournamentType::Double << 6 << QStringLiteral("0 1 d d 1 0 0");
        // Seven results: the sixth gives the grand final to side 1, which forces the reset, and
        // the seventh decides it.
        QTest::newRow("double, through the reset") << TournamentType::Double << 4 << QStringLiteral("0 0 1 0 0 1 0");
        // Five players make ten pairings, so five results stop halfway. In the next row three
        // players have just three pairings, so whatever is due after three results is a decider.
        QTest::newRow("round robin, midway") << TournamentType::RoundRobin << 5 << QStringLiteral("0 1 d 1 1");
        QTest::newRow("round robin, in a decider") << TournamentType::RoundRobin << 3 << QStringLiteral("0 0 0");
    }
    void round_trip()
    {
        QFETCH(TournamentType, type);
        QFETCH(int, n);
        QFETCH(QString, results);
        TournamentState state;
        state.draw_players(players(n), nullptr, type);
        // An event without results stays drawn but not started. The check is also needed because
        // splitting an empty text gives one empty entry, which toInt would turn into a win for
        // side 0.
        if (!results.isEmpty()) {
            QVERIFY(state.start());
            // Both branches are cast to void because the conditional operator needs them to agree
            // in type.
            for (const QString& r : results.split(QLatin1Char(' ')))
                r == QLatin1String("d") ? (void)state.record_draw() : (void)state.record_win(r.toInt());
        }
        const QByteArray bytes = tournament_file_bytes(state);
        QString error;
        const std::optional<TournamentState> read = read_tournament_file(bytes, resolve_path, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->type, state.type);
        QCOMPARE(read->drawn, true);
        QCOMPARE(read->started, state.started);
        QCOMPARE(read->is_draw_rematch, state.is_draw_rematch);
        QCOMPARE(read->current_match, state.current_match);
        QCOMPARE(sides(*read), sides(state));
        QCOMPARE(stats(*read), stats(state));
        // Seeds start at 1, so 0 can stand for no champion.
        QCOMPARE(read->champion ? read->champion->seed : 0, state.champion ? state.champion->seed : 0);
        const PlayerPtr any = read->type == TournamentType::Single ? read->bracket[0][0][0] : read->event.players[2];
        QVERIFY(any->name.endsWith(QStringLiteral("\u00e9")));
        QCOMPARE(any->path, QStringLiteral("chars/") + any->name);
        // Written again, the file is the same.
        QCOMPARE(tournament_file_bytes(*read), bytes);
    }

    // A file of the older Save Bracket, without the members that came later.
    void older_saved_bracket_loads()
    {
        const QByteArray bytes = taviro_test::read_fixture(QStringLiteral("tournament/saved_bracket_5_players.json"));
        // Knows a path for Ryu alone and hands other names back unchanged, like a roster that
        // lacks them.
        const std::optional<TournamentState> state = read_tournament_file(bytes, [](const QString& name) {
            return name == QLatin1String("Ryu") ? QStringLiteral("chars/ryu/ryu.def") : name;
        });
        QVERIFY(state);
        QCOMPARE(state->type, TournamentType::Single);
        QVERIFY(state->started);
        QCOMPARE(state->current_match, (std::optional<MatchPos>{MatchPos{0, 2}}));
        // Four first-round matches, two in the second round and the final. Seed 1 went through on
        // a bye and seed 4 by beating seed 5, so both stand in the second round; the match due is
        // seed 2's bye. The bye is not a match played, so the total is 1.
        QCOMPARE(sides(*state), QStringLiteral("1v- 4v5 2v- 3v- 1v4 -v- -v-"));
        QCOMPARE(stats(*state), QStringLiteral("1:0/0/0 2:0/0/0 3:0/0/0 4:1/0/1 5:0/1/1 total 1"));
        // The same record stands in both rounds; a name the roster lacks keeps itself as its path.
        QCOMPARE(state->bracket[0][0][0], state->bracket[1][0][0]);
        QCOMPARE(state->bracket[0][0][0]->path, QStringLiteral("chars/ryu/ryu.def"));
        QCOMPARE(state->bracket[0][3][0]->path, QStringLiteral("Zangief"));
        QVERIFY(state->bracket[0][3][0]->cpu);
    }

    void unreadable_files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Two well-formed players, used so that a row is wrong in just the one way its name says.
        const QByteArray p1 = R"({"name": "A", "seed": 1})";
        const QByteArray p2 = R"({"name": "B", "seed": 2})";
        QTest::newRow("not JSON") << QByteArray("{\"bracket\": [");
        QTest::newRow("no bracket") << QByteArray("{\"stats\": {}}");
        QTest::newRow("an array") << QByteArray("[]");
        // The first round has one match and is therefore already the final, yet another round of
        // one match follows.
        QTest::newRow("rounds that do not halve") << "{\"bracket\": [[[" + p1 + "," + p2 + "]], [[null, null]]]}";
        QTest::newRow("a match of three sides") << "{\"bracket\": [[[" + p1 + "," + p2 + ", null]]]}";
        QTest::newRow("one player") << "{\"bracket\": [[[" + p1 + ", null]]]}";
        QTest::newRow("a seed shared by two names") << QByteArray(R"({"bracket": [[[{"name": "A", "seed": 1}, {"name": "B", "seed": 1}]]]})");
        QTest::newRow("a player without a seed") << QByteArray(R"({"bracket": [[[{"name": "A"}, {"name": "B", "seed": 2}]]]})");
        QTest::newRow("a blank name") << QByteArray(R"({"bracket": [[[{"name": " ", "seed": 1}, {"name": "B", "seed": 2}]]]})");
        QTest::newRow("current match outside") << "{\"bracket\": [[[" + p1 + "," + p2 + "]]], \"current_match\": [3, 0]}";
        QTest::newRow("a negative count") << "{\"bracket\": [[[" + p1 + "," + p2 + "]]], \"total_matches\": -1}";
        QTest::newRow("an unknown type") << "{\"bracket\": [[[" + p1 + "," + p2 + "]]], \"type\": \"swiss\"}";
        QTest::newRow("double with two players")
            << "{\"bracket\": [], \"type\": \"double_elimination\", \"players\": [" + p1 + "," + p2 + "]}";
        // Nothing has been recorded before this entry, so only the opening match of the event
        // could be due.
        QTest::newRow("a result for a match not due")
            << QByteArray(R"({"bracket": [], "type": "round_robin", "players": [{"name": "A", "seed": 1}, {"name": "B", "seed": 2},
               {"name": "C", "seed": 3}], "results": [[2, 0, 0, false]]})");
        QTest::newRow("seeds with a gap")
            << QByteArray(R"({"bracket": [], "type": "round_robin", "players": [{"name": "A", "seed": 1}, {"name": "B", "seed": 2},
               {"name": "C", "seed": 4}]})");
    }
    void unreadable_files()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        // No resolver is passed, since a refused file has no players to find paths for. A refusal
        // must also fill in error; an empty optional alone is not enough.
        QVERIFY(!read_tournament_file(bytes, nullptr, &error));
        QVERIFY(!error.isEmpty());
    }
};

TAVIRO_TEST(TournamentFileTest)
#include "tournament_file_test.moc"
