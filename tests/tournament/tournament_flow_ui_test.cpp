#include "tournament_view.h"

#include "catalogue/roster_table_model.h"
#include "versus/player_slot_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;
using taviro::FreeSpinBox;
using taviro::TournamentManager;

namespace {

// A started configurator with participants in rows 1.. and one stage.
struct Tourney {
    explicit Tourney(const QStringList& names, int sleep_ms = 0)
    {
        if (sleep_ms > 0)
            f.engine_dir.write("stand_in_sleep_ms", QByteArray::number(sleep_ms));
        f.start();
        v = TournamentView(f);
        // The second stage has no path. The launches below all expect the first one, so a stage
        // that cannot be launched must not be picked.
        f.app().ws->roster->stage_model()->set_rows({{"Moonlit Dojo", "stages/dojo.def"}, {"Pathless", ""}});
        v.fill(names);
    }
    TournamentManager& tm() { return v.tm(); }
    QPushButton* button(const char* name) { return v.button(name); }
    // The winner dialog once the engine has exited.
    QDialog* winner()
    {
        // findChildren returns hidden dialogs too, so visibility tells the current dialog from
        // those already answered.
        QDialog* shown = nullptr;
        const auto find = [&] {
            for (QDialog* d : f.window->findChildren<QDialog*>("winner_dialog"))
                if (d->isVisible())
                    shown = d;
            return shown != nullptr;
        };
        // The caller checks what was found (null after the wait).
        (void)QTest::qWaitFor(find, 10000);
        return shown;
    }
    void answer(const char* button_name)
    {
        // A failed check leaves only this helper and the calling test runs on, so later failures
        // in the same test may just follow from this one.
        QDialog* d = winner();
        QVERIFY(d);
        d->findChild<QPushButton*>(button_name)->click();
        QVERIFY(!d->isVisible());
    }
    QStringList launch(int index)
    {
        const auto all = read_launches(f.engine());
        // An index past the end gives a list that matches no real launch, so the comparison fails
        // with readable output instead of reading outside the vector.
        return index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)].args : QStringList{"missing"};
    }
    bool champion_shown() const
    {
        for (QWidget* w : f.window->findChildren<QWidget*>("champion_window"))
            if (w->isVisible())
                return true;
        return false;
    }
    AppFixture f;
    TournamentView v;
};

// The end shared by the launches of normal matches. A rematch after a draw differs in having 1
// round instead of 2.
const QStringList TAIL = {"-s", "stages/dojo.def", "-rounds", "2", "-width", "1280", "-height", "720", "-windowed"};

} // namespace

class TournamentFlowTest : public QObject {
    Q_OBJECT
private slots:
    // Five players in a field of 8 leave byes for seeds 1, 2 and 3. That gives seven bracket
    // matches but four launches: s4 against s5, s1 against s5, s2 against s3, and the final s1
    // against s3.
    void five_players_play_to_the_champion_through_the_engine()
    {
        Tourney t({"s1", "s2", "s3", "s4", "s5"}, 300);
        auto& tm = t.tm();
        const TournamentView& v = t.v;
        // s5 gets a path of its own before the drawing; the others have no entry and are launched
        // by their plain names.
        t.f.app().ws->char_launch_map.insert("s5", "chars/five/five.def");
        v.click("drawing");
        QCOMPARE(t.f.dialogs.single().text, QString("Seeded bracket: 5 players (field size 8)."));
        v.click("fight");
        QCOMPARE(t.f.dialogs.boxes.back().text, QString("Start the tournament first."));
        v.click("start_tournament");
        QVERIFY(!v.button("start_tournament")->isEnabled());
        QCOMPARE(v.label("round_label"), QString("First Fight"));

        v.click("fight"); // seed 1's bye: no launch
        QCOMPARE(tm.bracket[1][0][0]->name, QString("s1"));
        QCOMPARE(v.label("match_label"), QString("s4  VS  s5"));
        v.click("fight");
        QCOMPARE(v.label("stage_label"), QString("Stage: Moonlit Dojo"));
        QVERIFY(!t.button("fight")->isEnabled()); // one engine per match
        tm.fight(); // pressed anyway: nothing starts
        t.answer("winner_1");
        QVERIFY(t.button("fight")->isEnabled());
        QCOMPARE(tm.bracket[1][0][1]->name, QString("s5"));
        // These two clicks pass the byes of s2 and s3, so no dialog is answered between them.
        v.click("fight");
        v.click("fight");
        QCOMPARE(v.label("match_label"), QString("s1  VS  s5"));
        QCOMPARE(v.label("round_label"), QString::fromUtf8("Round 2  \u2013  Match 1"));
        v.click("fight");
        t.answer("winner_0");
        QTRY_VERIFY(t.button("fight")->isEnabled());
        v.click("fight");
        t.answer("winner_1");
        QCOMPARE(v.label("match_label"), QString("s1  VS  s3"));
        QTRY_VERIFY(t.button("fight")->isEnabled());
        v.click("fight");
        t.answer("winner_0");
        QVERIFY(t.champion_shown());
        QCOMPARE(t.f.window->findChild<QLabel*>("champion_name")->text(), QString("s1"));
        QVERIFY(!tm.current_match);
        QCOMPARE(tm.total_matches, 4); // the three byes were no match
        QCOMPARE(v.label("match_label"), QString::fromUtf8("\u2014 vs \u2014"));

        const auto launches = read_launches(t.f.engine());
        QCOMPARE(launches.size(), size_t(4));
        QCOMPARE(launches[0].args, QStringList({"-p1", "s4", "-p2", "chars/five/five.def"}) + TAIL);
        QCOMPARE(launches[1].args, QStringList({"-p1", "s1", "-p2", "chars/five/five.def"}) + TAIL);
        QCOMPARE(launches[2].args, QStringList({"-p1", "s2", "-p2", "s3"}) + TAIL);
        QCOMPARE(launches[3].args, QStringList({"-p1", "s1", "-p2", "s3"}) + TAIL);
        // Canonical paths are compared because the same folder can be spelled in different ways,
        // for example through a symbolic link.
        QCOMPARE(QFileInfo(launches[0].cwd).canonicalFilePath(), QFileInfo(t.f.engine()).canonicalFilePath());

        // The champion window leads to the statistics.
        t.f.window->findChild<QWidget*>("champion_window")->findChild<QPushButton*>("show_statistics")->click();
        QVERIFY(!t.champion_shown());
        auto* stats = t.f.window->findChild<QPlainTextEdit*>("stats_text");
        QVERIFY(stats && stats->isReadOnly());
        QVERIFY(stats->toPlainText().startsWith("Total Matches Played: 4\n"));
    }

    void cpu_options_follow_the_flags_spectator_and_difficulty()
    {
        Tourney t({"a", "b", "c", "d"});
        const TournamentView& v = t.v;
        v.cpu(4)->setChecked(true);
        t.f.app().ws->active_motif_path = QStringLiteral("data/sp/system.def");
        // The fraction is dropped, not rounded: 6.7 reaches the engine as 6.
        t.f.find<taviro::FreeSpinBox>("diff_spin")->set_text("6.7");
        v.click("drawing");
        v.click("start_tournament");
        QCOMPARE(v.label("match_label"), QString("a  VS  d [CPU]"));
        v.click("fight");
        t.answer("winner_0");
        // Switched on in the middle of the event: it applies to the match already due, without a
        // new drawing. Neither b nor c is marked as CPU, yet both now get the mark and an AI
        // option, while the first launch had one for d alone.
        v.check("spectator")->setChecked(true);
        QCOMPARE(v.label("match_label"), QString("b [CPU]  VS  c [CPU]"));
        QTRY_VERIFY(v.button("fight")->isEnabled());
        v.click("fight");
        t.answer("winner_0");
        QCOMPARE(t.launch(0), QStringList({"-r", "data/sp/system.def", "-p1", "a", "-p2", "d", "-p2.ai", "6"}) + TAIL);
        QCOMPARE(t.launch(1), QStringList({"-r", "data/sp/system.def", "-p1", "b", "-p2", "c", "-p1.ai", "6", "-p2.ai", "6"}) + TAIL);
    }

    void ai_level_data()
    {
        // The level stays within 1 to 8, so 0 becomes 1 and 12 becomes 8. Text that holds no
        // number falls back to 4.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::newRow("in range") << "5" << 5;
        QTest::newRow("0 is raised") << "0" << 1;
        QTest::newRow("12 is lowered") << "12" << 8;
        QTest::newRow("empty") << "" << 4;
        QTest::newRow("not a number") << "hard" << 4;
    }
    void ai_level()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        Tourney t({});
        t.f.find<taviro::FreeSpinBox>("diff_spin")->set_text(text);
        QCOMPARE(t.tm()._ai_level(), level);
    }

    void a_double_draw_in_the_final_ends_with_no_champion()
    {
        Tourney t({"a", "b"});
        auto& tm = t.tm();
        const TournamentView& v = t.v;
        v.click("drawing");
        v.click("start_tournament");
        v.click("fight");
        // Removes the message of the drawing, so that single() finds the draw message alone.
        t.f.dialogs.clear();
        t.answer("draw_rematch");
        QCOMPARE(t.f.dialogs.single().text, QString("Draw! Single-round rematch."));
        QCOMPARE(v.label("match_label"), QString("a  VS  b  (Single Round Rematch)"));
        // The rematch starts by itself: the second launch is awaited without another click on
        // Fight.
        QVERIFY(wait_for_launches(t.f.engine(), 2));
        // The first four arguments are the two players with their flags, so the slice starts at
        // the stage and ends with the single round.
        QCOMPARE(t.launch(1).mid(4, 4), QStringList({"-s", "stages/dojo.def", "-rounds", "1"}));
        // A first draw decides nothing and is not counted. The second one closes the match, which
        // then counts as one played although nobody won it.
        QCOMPARE(tm.total_matches, 0);
        t.answer("draw_rematch");
        QCOMPARE(t.f.dialogs.boxes.back().text, QString("Both eliminated. Advancing."));
        QVERIFY(!tm.current_match);
        QCOMPARE(tm.total_matches, 1);
        QVERIFY(!t.champion_shown());
        QTRY_VERIFY(v.button("fight")->isEnabled());
        v.click("fight");
        QCOMPARE(t.f.dialogs.boxes.back().text, QString("Start the tournament first."));
        QCOMPARE(read_launches(t.f.engine()).size(), size_t(2));
    }

    void closing_the_winner_dialog_records_nothing()
    {
        Tourney t({"a", "b"});
        auto& tm = t.tm();
        const TournamentView& v = t.v;
        v.click("drawing");
        v.click("start_tournament");
        v.click("fight");
        // Closing the window is not an answer: the same match stays due and can be fought again.
        t.winner()->close();
        QCOMPARE(tm.total_matches, 0);
        QCOMPARE(tm.current_match, std::optional<taviro::MatchPos>(taviro::MatchPos{0, 0}));
        QTRY_VERIFY(v.button("fight")->isEnabled());
        v.click("fight");
        t.answer("winner_1");
        QVERIFY(t.champion_shown());
    }

    void a_result_counts_only_for_the_drawing_it_was_launched_for()
    {
        // The pause of 400 ms leaves time to replace the event while its match is still running.
        Tourney t({"a", "b", "c", "d"}, 400);
        auto& tm = t.tm();
        const TournamentView& v = t.v;
        QPushButton* fight = v.button("fight");
        v.click("drawing");
        v.click("start_tournament");
        v.click("fight");
        QVERIFY(wait_for_launches(t.f.engine(), 1));
        t.f.dialogs.question_answers.push_back(true); // yes, discard the event in progress
        v.click("drawing"); // a new drawing while the engine runs
        QVERIFY(!fight->isEnabled()); // the engine still runs
        v.click("start_tournament");
        // Fight comes back when the engine has ended, which is also when a
        // winner dialog would have opened.
        QTRY_VERIFY_WITH_TIMEOUT(fight->isEnabled(), 10000);
        // Shows that the engine ran to its end, so the missing dialog is not due to a match that
        // is still going on.
        QVERIFY(t.f.engine_dir.exists("launches.finished"));
        for (QDialog* d : t.f.window->findChildren<QDialog*>("winner_dialog"))
            QVERIFY(!d->isVisible());
        QCOMPARE(tm.total_matches, 0);

        // The same again with New Tournament, after which nothing is drawn at all. The late end of
        // the engine must neither open a dialog nor bring the old event back.
        v.click("fight");
        QVERIFY(wait_for_launches(t.f.engine(), 2));
        t.f.dialogs.question_answers.push_back(true); // yes, discard the event in progress
        v.click("new_tournament");
        QTRY_VERIFY_WITH_TIMEOUT(fight->isEnabled(), 10000);
        for (QDialog* d : t.f.window->findChildren<QDialog*>("winner_dialog"))
            QVERIFY(!d->isVisible());
        QVERIFY(!tm.drawn);
    }

    void no_engine_or_a_failed_start_leaves_the_match_waiting()
    {
        Tourney t({"a", "b"});
        auto& tm = t.tm();
        const TournamentView& v = t.v;
        v.click("drawing");
        v.click("start_tournament");
        // The engine is removed after the tournament has started, so the failure meets a match
        // that is already due.
        QFile::remove(t.f.engine_dir.file(ENGINE_EXE));
        t.f.dialogs.clear();
        v.click("fight");
        QCOMPARE(t.f.dialogs.single().kind, QString("question")); // offers Browse
        QCOMPARE(t.f.dialogs.single().title, QString("Taviro.exe not found"));
        QVERIFY(v.label("stage_label").isEmpty());

        // An engine file that cannot run.
        t.f.engine_dir.write(ENGINE_EXE, "not a program");
        t.f.dialogs.clear();
        v.click("fight");
        QCOMPARE(t.f.dialogs.single().title, QString("Launch Error"));
        QVERIFY(!t.f.dialogs.single().text.isEmpty());
        QVERIFY(t.button("fight")->isEnabled());
        QCOMPARE(tm.current_match, std::optional<taviro::MatchPos>(taviro::MatchPos{0, 0}));
    }

    void the_engine_outlives_the_configurator()
    {
        // The pause has to outlast the teardown below, so that the configurator is gone well
        // before the engine ends.
        Tourney t({"a", "b"}, 1500);
        t.v.click("drawing");
        t.v.click("start_tournament");
        t.v.click("fight");
        QVERIFY(wait_for_launches(t.f.engine(), 1));
        t.f.configurator.reset();
        t.f.window.reset();
        // The engine must still be running here; otherwise the wait that follows would not show
        // that it survived.
        QVERIFY(!t.f.engine_dir.exists("launches.finished"));
        QTRY_VERIFY_WITH_TIMEOUT(t.f.engine_dir.exists("launches.finished"), 10000);
        QTest::qWait(300); // the waiting thread wakes with nobody to tell
    }
};

TAVIRO_TEST(TournamentFlowTest)
#include "tournament_flow_ui_test.moc"
