// The tournament shares the one engine with Quick Versus and Play: while an
// engine started anywhere runs, Fight rests (and says why), START, Preview
// and Play rest while a match runs, and the winner dialog follows the
// tournament's own engine only.
#include "tournament_view.h"

#include "app/engine_launcher.h"
#include "i18n/translations.h"

#include <QDialog>
#include <QFile>
#include <QSignalSpy>

using namespace taviro_test;
using taviro::EngineLauncher;

namespace {

// A configurator whose engine runs until released, with a Quick Versus match
// set up and a started two-player tournament.
struct SharedEngine {
    SharedEngine()
    {
        f.engine_dir.write("stand_in_hold", "");
        f.start();
        v = TournamentView(f);
        f.find<QComboBox>("P1_combo")->setEditText("Kung Fu Man");
        f.find<QComboBox>("P2_combo")->setEditText("Lina");
        f.find<QComboBox>("stage_combo")->setEditText("stages/dojo.def");
        v.fill({"Ryu", "Ken"});
        v.click("drawing");
        v.click("start_tournament");
        f.dialogs.clear();
    }
    // Lets the running engine end and waits until the launcher has said so;
    // the next engine is held again.
    bool release()
    {
        QSignalSpy finished(f.app().launcher, &EngineLauncher::finished);
        f.engine_dir.write("stand_in_release", "");
        const bool ended = finished.wait(20000);
        QFile::remove(f.engine_dir.file("stand_in_release"));
        return ended;
    }
    bool winner_dialog_shown() const
    {
        for (QDialog* d : f.window->findChildren<QDialog*>("winner_dialog"))
            if (d->isVisible())
                return true;
        return false;
    }
    AppFixture f;
    TournamentView v;
};

} // namespace

class OneEngineTest : public QObject {
    Q_OBJECT
private slots:
    void fight_rests_while_another_engine_runs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("START") << "btn_start";
        QTest::newRow("Preview") << "btn_preview";
        QTest::newRow("Play") << "btn_play";
    }
    void fight_rests_while_another_engine_runs()
    {
        QFETCH(QString, first);
        SharedEngine s;
        QPushButton* fight = s.v.button("fight");
        QVERIFY(fight->isEnabled());
        QCOMPARE(fight->toolTip(), taviro::t("tip_fight"));

        s.f.find<QPushButton>(first)->click();
        QVERIFY(wait_for_launches(s.f.engine(), 1));
        QVERIFY(!fight->isEnabled());
        QCOMPARE(fight->toolTip(), taviro::t("engine_busy"));
        // The reason follows the language.
        taviro::set_current_language("es");
        s.f.app().apply_language();
        QCOMPARE(fight->toolTip(), QString::fromUtf8("El motor está en marcha: espera a que se cierre."));
        taviro::set_current_language("en");
        s.f.app().apply_language();
        fight->click();
        s.v.tm().fight(); // pressed anyway (a queued click): nothing starts
        QVERIFY(!s.v.tm().match_running());
        QVERIFY(s.f.dialogs.boxes.empty());

        // The other engine ends: Fight comes back, and no winner dialog asks
        // about a match the tournament did not launch.
        QVERIFY(s.release());
        QVERIFY(fight->isEnabled());
        QCOMPARE(fight->toolTip(), taviro::t("tip_fight"));
        QVERIFY(!s.winner_dialog_shown());
        QCOMPARE(s.v.tm().total_matches, 0);
        QCOMPARE(read_launches(s.f.engine()).size(), size_t(1));

        // Now the match is played, and its own end asks for the winner.
        fight->click();
        QVERIFY(wait_for_launches(s.f.engine(), 2));
        QVERIFY(read_launches(s.f.engine())[1].args.contains("Ryu"));
        QVERIFY(s.release());
        QTRY_VERIFY(s.winner_dialog_shown());
    }

    void start_preview_and_play_rest_while_a_match_runs()
    {
        SharedEngine s;
        auto* start = s.f.find<QPushButton>("btn_start");
        auto* preview = s.f.find<QPushButton>("btn_preview");
        auto* play = s.f.find<QPushButton>("btn_play");
        s.v.click("fight");
        QVERIFY(wait_for_launches(s.f.engine(), 1));
        QVERIFY(s.v.tm().match_running());
        QVERIFY(!start->isEnabled() && !preview->isEnabled() && !play->isEnabled());
        for (QPushButton* button : {start, preview, play})
            button->click();
        QVERIFY(!s.winner_dialog_shown()); // the match still runs

        // The match ends: only its engine ran, and its result is asked for.
        QVERIFY(s.release());
        QTRY_VERIFY(s.winner_dialog_shown());
        QCOMPARE(read_launches(s.f.engine()).size(), size_t(1));
        QVERIFY(read_launches(s.f.engine())[0].args.contains("Ken"));
        QVERIFY(s.f.dialogs.boxes.empty());
        QVERIFY(start->isEnabled() && preview->isEnabled() && play->isEnabled());
    }
};

TAVIRO_TEST(OneEngineTest)
#include "one_engine_ui_test.moc"
