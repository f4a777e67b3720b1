// One engine per START: while an engine started by START, Play or Preview
// runs, START shows the running match and presses start nothing more.
#include "app_fixture.h"

#include "i18n/translations.h"
#include "versus/player_slot_widget.h"
#include "versus/quick_versus_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;

namespace {

// Screenshots for a person to look at, only when asked for.
void keep_shot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVIRO_SHOT_DIR");
    if (folder.isEmpty())
        return;
    for (const QSize size : {QSize(1000, 650), QSize(1280, 850)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        window->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }
}

} // namespace

class LaunchGuardTest : public QObject {
    Q_OBJECT
private slots:
    void start_rests_while_its_engine_runs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("START") << "btn_start";
        QTest::newRow("Play") << "btn_play";
        QTest::newRow("Preview") << "btn_preview";
    }
    void start_rests_while_its_engine_runs()
    {
        QFETCH(QString, first);
        AppFixture f;
        // The stand-in runs until the test lets it end.
        f.engine_dir.write("stand_in_hold", "");
        auto& app = f.start();
        f.window->show();
        app.switch_tab(QStringLiteral("Quick Versus"));
        auto* page = f.find<taviro::QuickVersusPage>("page_QuickVersus");
        f.find<taviro::PlayerSlot>("slot_P1")->set_char_var("Kung Fu Man");
        f.find<taviro::PlayerSlot>("slot_P2")->set_char_var("Lina");
        f.find<QComboBox>("stage_combo")->setEditText("stages/dojo.def");
        auto* start = f.find<QPushButton>("btn_start");
        auto* play = f.find<QPushButton>("btn_play");
        auto* preview = f.find<QPushButton>("btn_preview");

        f.find<QPushButton>(first)->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        QCOMPARE(start->text().replace('\n', ' '), QString::fromUtf8("Match running…"));
        QVERIFY(!start->isEnabled() && !play->isEnabled() && !preview->isEnabled());
        // The page's resting buttons say why.
        QCOMPARE(start->toolTip(), QString("The engine is running: wait until it has closed."));
        QCOMPARE(preview->toolTip(), start->toolTip());
        keep_shot(f.window.get(), QStringLiteral("versus_running_") + first);
        // Pressed anyway (a queued click, a shortcut): nothing starts.
        page->start_match();
        page->preview_stage();
        app.play_normal();
        QVERIFY(app.launcher->running());
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));

        // A language switch keeps the running state on the button.
        for (const char* code : {"es", "en"}) {
            f.choose_language(QLatin1String(code));
        }
        QCOMPARE(start->text().replace('\n', ' '), QString::fromUtf8("Match running…"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(preview->toolTip(), QString("The engine is running: wait until it has closed."));

        f.engine_dir.write("stand_in_release", "");
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 20000);
        QCOMPARE(start->text(), QString("START"));
        QVERIFY(play->isEnabled() && preview->isEnabled());
        QVERIFY(start->toolTip().isEmpty());
        QCOMPARE(preview->toolTip(), taviro::t("tip_preview_stage"));
        QVERIFY(f.engine_dir.exists("launches.finished"));
        QCOMPARE(read_launches(f.engine()).size(), size_t(1));

        // Back again: the next START starts the next match (held like the first).
        QVERIFY(QFile::remove(f.engine_dir.file("stand_in_release")));
        start->click();
        QVERIFY(wait_for_launches(f.engine(), 2));
        QVERIFY(!start->isEnabled());
        f.engine_dir.write("stand_in_release", "");
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 20000);
    }
};

TAVIRO_TEST(LaunchGuardTest)
#include "launch_guard_ui_test.moc"
