/*
 * Checks the texts made from tournament state, with no window or engine: the statistics table, the
 * saved bracket as JSON and the three labels of the current match. drawn() builds a state from
 * participant rows; the cases then move it on with start() and record_win(), or set its fields
 * directly, and compare the result with literal text. The interface language is shared by all
 * cases, so the one that switches it puts English back before its check can fail.
 */
#include "test_support.h"

#include "common/text_codec.h"
#include "i18n/translations.h"
#include "tournament/tournament_texts.h"

#include <nlohmann/json.hpp>

#include <QTest>

using namespace taviro;

namespace {

// Draws a tournament in which row order becomes seed order, which the cases rely on. With three
// rows, seed 1 meets a bye in match 0 and seeds 2 and 3 meet in match 1.
TournamentState drawn(const std::vector<ParticipantEntry>& rows)
{
    TournamentState s;
    // The lambda stands for the character lookup: "Ryu" gets the path "chars/ryu.def", which the
    // saved bracket must repeat.
    s.draw_players(collect_players(rows, static_cast<int>(rows.size()),
                                   [](const QString& n) { return QStringLiteral("chars/%1.def").arg(n.toLower()); }),
                   nullptr);
    return s;
}

// Each call makes a new record, even for a name used before. A case that needs the same player
// twice has to keep the pointer, as the table case does with zed.
PlayerPtr player(const QString& name, int seed = 1)
{
    return std::make_shared<PlayerRecord>(PlayerRecord{name, name, false, seed});
}

// The expected text is written with "\n", while the saved bracket uses NEWLINE, so the expectation
// is converted before the byte comparison.
QByteArray native_newlines(QByteArray text)
{
    return text.replace("\n", NEWLINE);
}

} // namespace

class TournamentTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots. The expected headings and labels are English
    // and would not match under another language.
    void initTestCase() { set_current_language(QStringLiteral("en")); }

    // Players go in as b, Zed, A, a and the x's, so the expected order can't come from insertion:
    // more wins come first, and equal wins are ordered by name, with "A" before "a".
    void statistics_table_layout()
    {
        StatsTable stats;
        stats.get(player("b"));
        const PlayerPtr zed = player("Zed");
        stats.get(zed).wins = 3;
        stats.get(player("A"));
        stats.get(player("a"));
        stats.get(player(QString(30, QLatin1Char('x')))).wins = 12345;
        // The kept pointer finds Zed's record again after three more players were added, with its
        // 3 wins intact.
        StatRecord& z = stats.get(zed);
        z.losses = 1;
        z.matches = 4;
        // The name of 30 x's is cut to 21 characters. Its 12345 wins are wider than the four-digit
        // column, so that row grows by one place instead of losing a digit. There is no newline
        // after the last row.
        const QString expected =
            "Total Matches Played: 9\n"
            "\n"
            "Name                      W    L    M\n"
            "----------------------------------------\n"
            "xxxxxxxxxxxxxxxxxxxxx  12345    0    0\n"
            "Zed                       3    1    4\n"
            "A                         0    0    0\n"
            "a                         0    0    0\n"
            "b                         0    0    0";
        QCOMPARE(stats_text(stats, 9), expected);
    }

    // Each of these characters takes two QString code units, so 21 of them are 42 units, hence
    // left(42). Cutting at 21 units would keep ten characters and half of the next.
    void statistics_count_characters_not_code_units()
    {
        StatsTable stats;
        // 22 characters outside the basic plane: the cut keeps 21 whole ones.
        QString name;
        for (int i = 0; i < 22; ++i)
            name += QString::fromUtf8("\U0001F600");
        stats.get(player(name));
        const QString line = stats_text(stats, 0).split('\n').last();
        // 37 characters are a 22-wide name field plus three columns of one blank and four digits.
        // size() of the QString itself would be larger, because it counts both units of each pair.
        QCOMPARE(line.toUcs4().size(), 37);
        QVERIFY(line.startsWith(name.left(42) + QLatin1Char(' ')));
    }

    // Compared byte for byte, so key order, indentation and the missing final newline are all
    // fixed here. The bye is a null side, and the second round is still empty on both sides: seed
    // 1 does not move up until its bye is recorded.
    void saved_bracket_right_after_drawing()
    {
        const TournamentState s = drawn({{"Ryu", true}, {"Ken", false}, {"Guile", false}});
        const QByteArray expected = native_newlines(R"({
  "bracket": [
    [
      [
        {
          "name": "Ryu",
          "path": "chars/ryu.def",
          "cpu": true,
          "seed": 1
        },
        null
      ],
      [
        {
          "name": "Ken",
          "path": "chars/ken.def",
          "cpu": false,
          "seed": 2
        },
        {
          "name": "Guile",
          "path": "chars/guile.def",
          "cpu": false,
          "seed": 3
        }
      ]
    ],
    [
      [
        null,
        null
      ]
    ]
  ],
  "current_match": [
    0,
    0
  ],
  "stats": {
    "Ryu": {
      "wins": 0,
      "losses": 0,
      "matches": 0
    },
    "Ken": {
      "wins": 0,
      "losses": 0,
      "matches": 0
    },
    "Guile": {
      "wins": 0,
      "losses": 0,
      "matches": 0
    }
  },
  "total_matches": 0
})");
        QCOMPARE(bracket_json(s), expected);
    }

    // Two players make a single round, so one recorded win ends the tournament: side 1 is B, the
    // position becomes null and the match total is 1.
    void saved_bracket_after_the_final_repeats_the_champion()
    {
        TournamentState s = drawn({{"A", false}, {"B", false}});
        s.start();
        s.record_win(1);
        const auto doc = nlohmann::ordered_json::parse(bracket_json(s).toStdString());
        QVERIFY(doc["current_match"].is_null());
        QCOMPARE(doc["total_matches"].get<int>(), 1);
        QCOMPARE(doc["stats"]["B"]["wins"].get<int>(), 1);
        QCOMPARE(doc.size(), size_t(4));
        QVERIFY(!bracket_json(s).endsWith('\n'));
    }

    void participants_sharing_a_name_get_a_statistics_line_each()
    {
        TournamentState s = drawn({{"Ryu", false}, {"Ryu", false}, {"Ken", false}});
        s.start();
        s.record_win(0); // seed 1's bye: no match
        s.record_win(1); // seed 3 Ken beats seed 2 Ryu
        const QStringList lines = stats_text(s.stats, s.total_matches).split('\n');
        QCOMPARE(lines[0], QString("Total Matches Played: 1"));
        // mid(4) skips the total, the blank line, the header and the rule. The bye left "Ryu [1]"
        // at zero in all columns, and the numbers keep the two Ryus apart as JSON keys too.
        QCOMPARE(lines.mid(4), QStringList({"Ken                       1    0    1",
                                            "Ryu [1]                   0    0    0",
                                            "Ryu [2]                   0    1    1"}));
        const auto doc = nlohmann::ordered_json::parse(bracket_json(s).toStdString());
        QCOMPARE(doc["stats"].size(), size_t(3));
        QCOMPARE(doc["stats"]["Ryu [2]"]["losses"].get<int>(), 1);
        QCOMPARE(doc["stats"]["Ken"]["wins"].get<int>(), 1);
    }

    void non_ascii_names_are_escaped_and_read_back_equal()
    {
        const QString name = QString::fromUtf8("Chün-Lî \U0001F94A \"q\"\\");
        const TournamentState s = drawn({{name, false}, {QString::fromUtf8("Ж"), false}});
        const QByteArray bytes = bracket_json(s);
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // pass the test for being below 0x80.
        for (char c : bytes)
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
        QVERIFY(bytes.contains("\\u00fc"));
        // JSON escapes hold 16 bits, so U+1F94A has to appear as a surrogate pair.
        QVERIFY(bytes.contains("\\ud83e\\udd4a"));
        const auto doc = nlohmann::ordered_json::parse(bytes.toStdString());
        QCOMPARE(QString::fromStdString(doc["bracket"][0][0][0]["name"].get<std::string>()), name);
        // ordered_json keeps the order of the file, so begin() is the first seed's entry; a plain
        // json object would sort its keys.
        QCOMPARE(QString::fromStdString(doc["stats"].begin().key()), name);
    }

    void match_labels_data()
    {
        QTest::addColumn<int>("round");
        QTest::addColumn<int>("match");
        QTest::addColumn<bool>("spectator");
        QTest::addColumn<bool>("rematch");
        QTest::addColumn<QString>("stage");
        // The list holds match, stage and round text in that order, the order in which
        // match_labels() puts the fields together.
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("first fight, a bye") << 0 << 0 << false << false << ""
                                            << QStringList{"Ryu [CPU]  VS  BYE", "", "First Fight"};
        QTest::newRow("spectator marks the bye too") << 0 << 0 << true << false << ""
                                                     << QStringList{"Ryu [CPU]  VS  BYE [CPU]", "", "First Fight"};
        QTest::newRow("rematch with a stage") << 0 << 1 << false << true << "Dojo"
                                              << QStringList{"Ken  VS  Guile  (Single Round Rematch)", "Stage: Dojo",
                                                             QString::fromUtf8("Round 1  \u2013  Match 2")};
        QTest::newRow("second round, side 1 not reached yet") << 1 << 0 << false << false << ""
                                                              << QStringList{"Ryu [CPU]  VS  BYE", "", QString::fromUtf8("Round 2  \u2013  Match 1")};
    }
    void match_labels()
    {
        QFETCH(int, round);
        QFETCH(int, match);
        QFETCH(bool, spectator);
        QFETCH(bool, rematch);
        QFETCH(QString, stage);
        QFETCH(QStringList, labels);
        TournamentState s = drawn({{"Ryu", true}, {"Ken", false}, {"Guile", false}});
        // Positions count from 0 and labels from 1: {0, 1} reads "Round 1 – Match 2", while {0, 0}
        // has its own text, "First Fight".
        s.current_match = MatchPos{round, match};
        s.is_draw_rematch = rematch;
        s.current_stage_name = stage;
        s.bracket[1][0][0] = s.bracket[0][0][0]; // seed 1 has won its bye
        // The qualifier is needed because this slot has the same name and hides the free function
        // inside the class.
        const MatchLabels got = taviro::match_labels(s, spectator);
        QCOMPARE(QStringList({got.match, got.stage, got.round}), labels);
    }

    // With no stage of the list to play on, the match is played on the
    // engine's training stage; its name is shown in the player's language.
    void the_training_stage_is_named_in_the_players_language()
    {
        TournamentState s = drawn({{"A", false}, {"B", false}});
        s.current_stage_training = true;
        QCOMPARE(taviro::match_labels(s, false).stage, QString("Stage: Training"));
        set_current_language(QStringLiteral("ru"));
        const QString shown = taviro::match_labels(s, false).stage;
        // English returns before the comparison, since a failing QCOMPARE leaves the function at
        // once and the later cases would then run in Russian.
        set_current_language(QStringLiteral("en"));
        QCOMPARE(shown, QString::fromUtf8("Арена: Тренировка"));
        s.clear_stage();
        QVERIFY(taviro::match_labels(s, false).stage.isEmpty());
    }

    // The stage name is set on purpose: without a current match, the stage and round texts stay
    // empty even so, and the match text shows a dash for each side.
    void labels_without_a_current_match()
    {
        TournamentState s = drawn({{"A", false}, {"B", false}});
        s.current_match.reset();
        s.current_stage_name = "Dojo";
        const MatchLabels got = taviro::match_labels(s, true);
        QCOMPARE(got.match, QString::fromUtf8("\u2014 vs \u2014"));
        QVERIFY(got.stage.isEmpty() && got.round.isEmpty());
    }
};

TAVIRO_TEST(TournamentTextsTest)
#include "tournament_texts_test.moc"
