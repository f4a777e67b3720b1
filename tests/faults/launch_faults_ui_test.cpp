// An engine file that cannot be started (no run bit, which root cannot run
// either; on Windows a file that is no program): every launch says so in a "Launch Error" box, nothing is left
// waiting, and the same action starts the engine once the run bit is back.
#include "fault_support.h"

#include "common/row_table_model.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_page.h"
#include "versus/player_slot_widget.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

void take_run_bit(AppFixture& f)
{
    make_unstartable(f.engine_dir.file(ENGINE_EXE));
}

void give_run_bit(AppFixture& f)
{
    make_startable(f.engine_dir.file(ENGINE_EXE));
}

void expect_launch_error(const AppFixture& f)
{
    const Box box = f.dialogs.single();
    QCOMPARE(box.kind, QString("error"));
    QCOMPARE(box.title, QString("Launch Error"));
    QVERIFY(!box.text.trimmed().isEmpty());
    QVERIFY(!f.engine_dir.exists("launches.log"));
}

QDialog* visible_winner_dialog(const AppFixture& f)
{
    for (QDialog* d : f.window->findChildren<QDialog*>("winner_dialog"))
        if (d->isVisible())
            return d;
    return nullptr;
}

// The winner dialog once the engine has exited.
QDialog* wait_for_winner_dialog(const AppFixture& f)
{
    (void)QTest::qWaitFor([&] { return visible_winner_dialog(f) != nullptr; }, 10000);
    return visible_winner_dialog(f);
}

} // namespace

class LaunchFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void launches_report_an_engine_that_cannot_start_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Play") << "btn_play";
        QTest::newRow("Quick Versus START") << "btn_start";
        QTest::newRow("Quick Versus Preview") << "btn_preview";
    }
    void launches_report_an_engine_that_cannot_start()
    {
        QFETCH(QString, button);
        AppFixture f;
        write_fault_engine(f.engine_dir);
        f.start();
        f.find<taviro::PlayerSlot>("slot_P1")->set_char_var("Kung Fu Man");
        f.find<taviro::PlayerSlot>("slot_P2")->set_char_var("Lina");
        f.find<QComboBox>("stage_combo")->setEditText("stages/dojo.def");

        take_run_bit(f);
        f.dialogs.clear();
        f.find<QPushButton>(button)->click();
        expect_launch_error(f);

        give_run_bit(f);
        f.dialogs.clear();
        f.find<QPushButton>(button)->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }

    void a_tournament_goes_on_after_a_match_that_could_not_start()
    {
        AppFixture f;
        write_fault_engine(f.engine_dir);
        f.start();
        auto* page = f.find<taviro::TournamentPage>("page_Tournament");
        taviro::TournamentManager& tm = page->manager();
        const QStringList names = {"Kung Fu Man", "Lina", "Ryu", "Ken"};
        for (int i = 0; i < names.size(); ++i)
            page->findChild<QComboBox*>(QStringLiteral("slot_combo_%1").arg(i + 1))->setEditText(names[i]);
        page->findChild<QPushButton*>("drawing")->click();
        page->findChild<QPushButton*>("start_tournament")->click();
        const auto first = tm.current_match;
        QVERIFY(first);
        auto* fight = page->findChild<QPushButton*>("fight");
        QVERIFY(fight);

        take_run_bit(f);
        f.dialogs.clear();
        fight->click();
        expect_launch_error(f);
        QVERIFY(fight->isEnabled()); // nothing is left waiting for an engine
        QCOMPARE(tm.current_match, first);
        QTest::qWait(300);
        QVERIFY(!visible_winner_dialog(f));

        // Fight again with the run bit back: the match runs and the
        // tournament moves on to the next one, which launches too.
        give_run_bit(f);
        f.dialogs.clear();
        fight->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        QDialog* winner = wait_for_winner_dialog(f);
        QVERIFY(winner);
        winner->findChild<QPushButton*>("winner_0")->click();
        QVERIFY(tm.current_match != first);
        fight->click();
        QVERIFY(wait_for_launches(f.engine(), 2));
        QVERIFY(wait_for_winner_dialog(f));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }
};

TAVIRO_TEST(LaunchFaultsTest)
#include "launch_faults_ui_test.moc"
