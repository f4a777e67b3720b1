/*
 * Checks the double-elimination and round-robin events as pure data, by building an event, asking
 * next_event_match what to play and passing each result to decide. Every call to decide changes
 * the event: it moves players on, settles matches nobody has to play, may add a decider round, and
 * finally sets `finished` and `champion`. play_out drives that loop and logs who met whom, so
 * rules can be checked on the log afterwards. A winner is given as side 0 or 1, and -1 puts both
 * sides out.
 */
#include "test_support.h"

#include "tournament/event_bracket.h"
#include "tournament/tournament_state.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <random>

using namespace taviro;

namespace {

std::vector<PlayerPtr> players(int n)
{
    std::vector<ParticipantEntry> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), false});
    return collect_players(rows, n, nullptr);
}

// One match as it was played; `winner` is the index of the winning side, so the loser is side1
// when it is 0.
struct Played {
    MatchPos pos;
    PlayerPtr side0, side1;
    int winner;
};

// Plays the whole event, each match won by a side from `pick`.
std::vector<Played> play_out(EventBracket& event, const std::function<int(const EventMatch&)>& pick)
{
    std::vector<Played> log;
    // The bound ends the loop if an event never runs out of matches. The largest double
    // elimination tested, 20 players, needs at most 39, so a correct event stays far below it.
    for (int guard = 0; guard < 500; ++guard) {
        const std::optional<MatchPos> pos = next_event_match(event);
        if (!pos)
            break;
        const EventMatch& match = *event.at(*pos);
        const int winner = pick(match);
        // The sides are copied before the result is entered, so the entry shows the match as it
        // stood when it was played.
        log.push_back({*pos, match.sides[0], match.sides[1], winner});
        // A refused result leaves nothing to go on with, so the log stops there and the callers'
        // checks see an unfinished event.
        if (!decide(event, *pos, winner, false))
            break;
    }
    return log;
}

QString section_of(const EventBracket& event, const MatchPos& pos)
{
    // The section belongs to the round, not to the match, so the round index alone decides it.
    switch (event.rounds[static_cast<size_t>(pos.round)].section) {
    case Section::Winners: return QStringLiteral("W");
    case Section::Losers: return QStringLiteral("L");
    case Section::GrandFinal: return QStringLiteral("GF");
    case Section::Reset: return QStringLiteral("R");
    case Section::RoundRobin: return QStringLiteral("RR");
    case Section::Decider: return QStringLiteral("D");
    }
    return {};
}

} // namespace

class EventBracketTest : public QObject {
    Q_OBJECT
private slots:
    void double_elimination_rules_data()
    {
        QTest::addColumn<int>("n");
        // Three is the smallest field tested; the range covers full brackets such as 4, 8 and 16
        // as well as those with byes.
        for (int n = 3; n <= 20; ++n)
            QTest::newRow(qPrintable(QStringLiteral("%1 players").arg(n))) << n;
    }
    // Every size, each under several random result sequences.
    void double_elimination_rules()
    {
        QFETCH(int, n);
        // Each run seeds its own generator, so a failing sequence comes back the same on the next
        // run.
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 rng(seed);
            EventBracket event = build_double_elimination(players(n));
            // Byes settle at the drawing: every match left to play has two players or waits for them.
            for (const EventRound& round : event.rounds)
                for (const EventMatch& match : round.matches)
                    QVERIFY(!match.decided || !match.played);
            const std::vector<Played> log = play_out(event, [&rng](const EventMatch&) { return static_cast<int>(rng() % 2); });

            QVERIFY(event.finished);
            QVERIFY(event.champion);
            // Every match hands out one loss. All players but the champion end with two, which
            // makes 2 * (n - 1), and the champion may have one more: four players need 6 matches,
            // or 7 with the reset.
            QVERIFY(log.size() == static_cast<size_t>(2 * n - 2) || log.size() == static_cast<size_t>(2 * n - 1));
            QHash<const PlayerRecord*, int> losses;
            for (const Played& p : log) {
                // Both sides must be there in every logged match, since byes and walkovers are
                // settled without being handed out to play.
                QVERIFY(p.side0 && p.side1);
                // Nobody plays after the second loss.
                QVERIFY(losses.value(p.side0.get()) < 2);
                QVERIFY(losses.value(p.side1.get()) < 2);
                ++losses[(p.winner == 0 ? p.side1 : p.side0).get()];
            }
            // Everybody but the champion must have exactly two losses. The champion is compared
            // with its own count here, and the real bound of one loss follows below.
            for (const PlayerPtr& player : event.players)
                QCOMPARE(losses.value(player.get()), player == event.champion ? losses.value(player.get()) : 2);
            QVERIFY(losses.value(event.champion.get()) <= 1);

            // A player's first losers-bracket opponent is not the one met in
            // the first round, where the drop round has two matches or more.
            QHash<const PlayerRecord*, const PlayerRecord*> first_opponent;
            const EventRound& first_round = event.rounds.front();
            // A player with a bye gets no entry. The lookup further down then gives null, which is
            // no player, so the check holds for whoever they meet.
            for (const EventMatch& match : first_round.matches)
                if (match.sides[0] && match.sides[1]) {
                    first_opponent[match.sides[0].get()] = match.sides[1].get();
                    first_opponent[match.sides[1].get()] = match.sides[0].get();
                }
            QSet<const PlayerRecord*> seen_in_losers;
            for (const Played& p : log) {
                const EventRound& round = event.rounds[static_cast<size_t>(p.pos.round)];
                if (round.section != Section::Losers)
                    continue;
                // A single losers match leaves no other pairing to choose. With four players,
                // seeds 2 and 3 meet in the first round, and if seed 3 wins its losers match and
                // seed 2 loses to seed 1, they meet again.
                const bool drop_round_small = round.matches.size() < 2;
                // Both players are looked at in turn, each as `me` with the other as opponent.
                for (const auto& [me, other] : {std::pair{p.side0.get(), p.side1.get()}, std::pair{p.side1.get(), p.side0.get()}}) {
                    if (seen_in_losers.contains(me))
                        continue;
                    // The log is in play order, so the first entry found for a player is that
                    // player's first losers match. It is marked even if the round is too small to
                    // check, so later rounds are not mistaken for the first.
                    seen_in_losers.insert(me);
                    if (!drop_round_small)
                        QVERIFY2(first_opponent.value(me) != other,
                                 qPrintable(QStringLiteral("%1 meets %2 again").arg(me->name, other->name)));
                }
            }
        }
    }

    // Four players: the losers-bracket player takes the grand final, so the
    // reset is played; the order of play is fixed.
    void four_players_through_the_reset()
    {
        EventBracket event = build_double_elimination(players(4));
        QStringList order;
        const std::vector<Played> log = play_out(event, [&](const EventMatch& match) {
            // Seed 1 wins until the grand final, which the losers-bracket side
            // takes; the reset goes to side 0.
            const bool grand_final = next_event_match(event) && section_of(event, *next_event_match(event)) == QLatin1String("GF");
            // The event has not changed since play_out asked for this match, so next_event_match
            // still gives the one being decided. Returning 1 hands the winners-bracket side its
            // first loss, which is what calls for the reset.
            if (grand_final)
                return 1;
            return match.sides[1]->seed < match.sides[0]->seed ? 1 : 0;
        });
        for (const Played& p : log)
            order << QStringLiteral("%1 %2v%3").arg(section_of(event, p.pos)).arg(p.side0->seed).arg(p.side1->seed);
        // Seed 4 drops from the first match and seed 3 from the second, and they meet in the
        // losers bracket before the winners final. Seed 2 loses that final, beats seed 3 to come
        // back, and so meets seed 1 three times in all.
        QCOMPARE(order, (QStringList{QStringLiteral("W 1v4"), QStringLiteral("W 2v3"), QStringLiteral("L 4v3"),
                                     QStringLiteral("W 1v2"), QStringLiteral("L 3v2"), QStringLiteral("GF 1v2"),
                                     QStringLiteral("R 1v2")}));
        QCOMPARE(event.champion->seed, 1);
        // Numbers run in play order; the reset is M7.
        QCOMPARE(event.rounds.back().matches.front().number, 7);
    }

    void grand_final_won_from_winners_side_ends_it()
    {
        EventBracket event = build_double_elimination(players(4));
        // The better seed wins every match, so seed 1 reaches the end without a loss.
        play_out(event, [](const EventMatch& match) { return match.sides[1]->seed < match.sides[0]->seed ? 1 : 0; });
        QCOMPARE(event.champion->seed, 1);
        // The reset round is part of the event from the start and is not removed; it is closed as
        // decided without having been played.
        const EventMatch& reset = event.rounds.back().matches.front();
        QVERIFY(reset.decided);
        QVERIFY(!reset.played);
    }

    void three_players_bye_settles_in_both_brackets()
    {
        EventBracket event = build_double_elimination(players(3));
        // Seed 1's bye settles at once; the losers match it feeds gets no
        // number and passes the loser of M1 on without a match.
        QVERIFY(event.rounds[0].matches[0].decided);
        QVERIFY(!event.rounds[0].matches[0].played);
        // Number 0 marks a match that will not be played, so the numbering starts with seed 2
        // against seed 3 as M1 and goes on with the winners final as M2.
        QCOMPARE(event.rounds[0].matches[0].number, 0);
        QCOMPARE(event.rounds[0].matches[1].number, 1);
        QCOMPARE(event.rounds[1].matches[0].number, 0);
        QCOMPARE(event.rounds[2].matches[0].number, 2);
        QCOMPARE(next_event_match(event), (std::optional<MatchPos>{MatchPos{0, 1}}));
        // Side 0, seed 2, wins. Seed 3 drops into rounds[1], where the other place belongs to the
        // loser of seed 1's bye, who does not exist, so that match closes at once and seed 3 moves
        // on to rounds[3].
        QVERIFY(decide(event, {0, 1}, 0, false));
        QVERIFY(event.rounds[1].matches[0].decided);
        QVERIFY(!event.rounds[1].matches[0].played);
        QCOMPARE(event.rounds[3].matches[0].sides[0]->seed, 3);
    }

    void double_draw_takes_both_out()
    {
        EventBracket event = build_double_elimination(players(4));
        // The position is copied out of the optional; it is seed 1 against seed 4.
        const MatchPos first = *next_event_match(event);
        QVERIFY(decide(event, first, -1, false));
        // Nobody goes on from the first match: seed 2 or 3 meets nobody and goes through.
        const std::vector<Played> log = play_out(event, [](const EventMatch&) { return 0; });
        QVERIFY(event.finished);
        // Neither of the two gets a second chance in the losers bracket, unlike the loser of a
        // normal match.
        for (const Played& p : log)
            QVERIFY(p.side0->seed != 1 && p.side0->seed != 4 && p.side1->seed != 1 && p.side1->seed != 4);
    }

    void round_robin_schedule_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 3; n <= 12; ++n)
            QTest::newRow(qPrintable(QStringLiteral("%1 players").arg(n))) << n;
    }
    void round_robin_schedule()
    {
        QFETCH(int, n);
        // Every pair should meet once, and the match numbers should follow the rounds as they are
        // stored.
        EventBracket event = build_round_robin(players(n));
        QSet<QPair<int, int>> pairs;
        std::vector<const EventMatch*> order;
        int number = 0;
        for (const EventRound& round : event.rounds) {
            QSet<int> in_round;
            for (const EventMatch& match : round.matches) {
                QCOMPARE(match.number, ++number);
                const int a = match.sides[0]->seed;
                const int b = match.sides[1]->seed;
                QVERIFY(a != b);
                // The smaller seed goes first, so 2 against 5 and 5 against 2 count as the same
                // pair.
                QVERIFY(!pairs.contains({std::min(a, b), std::max(a, b)}));
                pairs.insert({std::min(a, b), std::max(a, b)});
                // Nobody may play twice within a round.
                QVERIFY(!in_round.contains(a) && !in_round.contains(b));
                in_round << a << b;
                // The pointers lead into `event.rounds`, so the event must stay unchanged while
                // `order` is in use.
                order.push_back(&match);
            }
        }
        QCOMPARE(pairs.size(), n * (n - 1) / 2);
        // With an odd number one player rests each round, which takes one round more: five players
        // play 10 matches in 5 rounds of 2, six play 15 in 5 rounds of 3.
        QCOMPARE(static_cast<int>(event.rounds.size()), n % 2 ? n : n - 1);
        // Three or four players cannot avoid it; from five on nobody plays twice in a row.
        if (n >= 5)
            for (size_t i = 1; i < order.size(); ++i)
                for (const PlayerPtr& p : order[i]->sides)
                    QVERIFY(p != order[i - 1]->sides[0] && p != order[i - 1]->sides[1]);
    }

    // Results as "winner>loser" by seed ("=" for a double draw, "*" marks a
    // win in the rematch); the table's order by seed and the decider.
    void round_robin_table_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QList<int>>("table");
        QTest::addColumn<QString>("decider");
        // Seed 2 has two wins, seed 1 one and seed 3 none, so the wins alone settle the table.
        QTest::newRow("wins first") << 3 << QStringList{"2>1", "2>3", "1>3"} << QList<int>{2, 1, 3} << QString();
        // Seeds 1 and 2 have two wins each, seeds 3 and 4 one each. Seed 2 beat seed 1 and seed 4
        // beat seed 3, so both pairs stand against their seed order.
        QTest::newRow("head-to-head breaks a tie of two")
            << 4 << QStringList{"2>1", "1>3", "1>4", "3>2", "2>4", "4>3"} << QList<int>{2, 1, 4, 3} << QString();
        // Seeds 1 and 2 each beat seed 3, but their own match has no winner, so the head-to-head
        // cannot separate them and a decider is due.
        QTest::newRow("a double draw gives no win")
            << 3 << QStringList{"1=2", "1>3", "2>3"} << QList<int>{1, 2, 3} << QStringLiteral("1v2");
        // All three have one win in a circle. Only seed 1's win came in a rematch, which puts it
        // first and makes a decider needless; the next row has the same results without the mark.
        QTest::newRow("rematch wins break a tie head-to-head leaves")
            << 3 << QStringList{"1>2*", "2>3", "3>1"} << QList<int>{1, 2, 3} << QString();
        // Nothing separates the three, so the table falls back to the seeds, and the first two of
        // it play.
        QTest::newRow("a three-way circle goes to a decider of the top two")
            << 3 << QStringList{"1>2", "2>3", "3>1"} << QList<int>{1, 2, 3} << QStringLiteral("1v2");
    }
    void round_robin_table()
    {
        QFETCH(int, n);
        QFETCH(QStringList, results);
        QFETCH(QList<int>, table);
        QFETCH(QString, decider);
        EventBracket event = build_round_robin(players(n));
        for (const QString& result : results) {
            const bool both_out = result.contains(QLatin1Char('='));
            // Skipping empty parts matters for "1>2*": the text after the star is empty, and only
            // the two seeds remain.
            const QStringList seeds = result.split(QRegularExpression(QStringLiteral("[>=*]")), Qt::SkipEmptyParts);
            const int a = seeds[0].toInt();
            const int b = seeds[1].toInt();
            bool found = false;
            // The results are listed by pair and not in the schedule's order, so the match is
            // searched for and decided out of turn.
            for (int r = 0; r < static_cast<int>(event.rounds.size()) && !found; ++r)
                for (int m = 0; m < static_cast<int>(event.rounds[static_cast<size_t>(r)].matches.size()) && !found; ++m) {
                    const EventMatch& match = event.rounds[static_cast<size_t>(r)].matches[static_cast<size_t>(m)];
                    const int s0 = match.sides[0]->seed;
                    const int s1 = match.sides[1]->seed;
                    // The winner may sit on either side of the scheduled match. For "2>1" in a
                    // match of 1 against 2, side 1 is passed as the winner.
                    if ((s0 == a && s1 == b) || (s0 == b && s1 == a)) {
                        found = decide(event, {r, m}, both_out ? -1 : (s0 == a ? 0 : 1), result.endsWith(QLatin1Char('*')));
                    }
                }
            QVERIFY2(found, qPrintable(result));
        }
        QList<int> got;
        for (const Standing& s : taviro::round_robin_standings(event))
            got << s.player->seed;
        QCOMPARE(got, table);
        // The last result either finishes the event or adds a decider, so asking for the next
        // match tells the two cases apart.
        const std::optional<MatchPos> next = next_event_match(event);
        if (decider.isEmpty()) {
            QVERIFY(!next);
            QVERIFY(event.finished);
            QCOMPARE(event.champion->seed, table.front());
            return;
        }
        QVERIFY(next);
        QCOMPARE(event.rounds[static_cast<size_t>(next->round)].section, Section::Decider);
        const EventMatch& match = *event.at(*next);
        QCOMPARE(QStringLiteral("%1v%2").arg(match.sides[0]->seed).arg(match.sides[1]->seed), decider);
        // A double draw in the decider brings another; a win ends it.
        QVERIFY(decide(event, *next, -1, false));
        const std::optional<MatchPos> again = next_event_match(event);
        // The repeat is a new round after the first decider, not the same match opened again.
        QVERIFY(again && again->round == next->round + 1);
        // Side 1 is seed 2 in both decider rows, so the win has to lift it above seed 1, who leads
        // by seed until then.
        QVERIFY(decide(event, *again, 1, false));
        QVERIFY(event.finished);
        QCOMPARE(event.champion, match.sides[1]);
        QCOMPARE(taviro::round_robin_standings(event).front().player, match.sides[1]);
    }
};

TAVIRO_TEST(EventBracketTest)
#include "event_bracket_test.moc"
