// The video page's switch "Matches use these video settings": off (the
// default), START, Preview and Fight open the engine in the fixed 1280 by 720
// window; on, with the page's width and height, and full screen (no
// -windowed) when the page says so. The switch is kept in the settings file.
#include "app_fixture.h"

#include "common/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;

namespace {

const QStringList FIXED = {"-width", "1280", "-height", "720", "-windowed"};

// The window options at the end of a launch's arguments.
QStringList window_args(const QStringList& args)
{
    // Everything from the last "-width" to the end is taken, so an unexpected extra option behind
    // it makes the comparison fail. Without "-width" the list is empty and matches no row.
    const qsizetype at = args.lastIndexOf("-width");
    return at < 0 ? QStringList() : args.mid(at);
}

} // namespace

// Drives the real window through AppFixture and reads back the command lines that the engine was
// started with.
class MatchWindowTest : public QObject {
    Q_OBJECT
private slots:
    void matches_open_in_the_window_the_switch_gives_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("fullscreen");
        QTest::addColumn<QStringList>("expected");
        // Full screen is set to "Yes" here to show that the page has no influence while the switch
        // is off.
        QTest::newRow("off: the fixed window") << false << "Yes" << FIXED;
        QTest::newRow("on, windowed") << true << "No" << QStringList({"-width", "1920", "-height", "1080", "-windowed"});
        QTest::newRow("on, full screen") << true << "Yes" << QStringList({"-width", "1920", "-height", "1080"});
    }
    void matches_open_in_the_window_the_switch_gives()
    {
        QFETCH(bool, on);
        QFETCH(QString, fullscreen);
        QFETCH(QStringList, expected);
        AppFixture f;
        // Written before start() so that the page shows 1920 by 1080. These differ from the fixed
        // window, so the result tells which source was used.
        f.engine_dir.write("save/config.ini", "[Video]\nGameWidth = 1920\nGameHeight = 1080\n");
        f.start();
        auto* match_window = f.find<QCheckBox>("cfg_match_window");
        QVERIFY(!match_window->isChecked()); // off by default
        QCOMPARE(match_window->text(), QString("Matches use these video settings"));
        match_window->setChecked(on);
        f.find<QComboBox>("cfg_Fullscreen")->setCurrentText(fullscreen);

        f.find<QComboBox>("P1_combo")->setEditText("Kung Fu Man");
        f.find<QComboBox>("P2_combo")->setEditText("Lina");
        f.find<QComboBox>("stage_combo")->setEditText("stages/dojo.def");
        f.find<QPushButton>("btn_start")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        // The next launch is only asked for once the previous engine run has ended.
        QTRY_VERIFY(!f.app().launcher->running());
        f.find<QPushButton>("btn_preview")->click();
        QVERIFY(wait_for_launches(f.engine(), 2));
        QTRY_VERIFY(!f.app().launcher->running());
        for (int row = 1; row <= 2; ++row)
            f.find<QComboBox>(QStringLiteral("slot_combo_%1").arg(row))->setEditText(row == 1 ? "Ryu" : "Ken");
        // The third launch comes from a tournament: the two slots are filled first, then these
        // three buttons are clicked in order.
        f.find<QPushButton>("drawing")->click();
        f.find<QPushButton>("start_tournament")->click();
        f.find<QPushButton>("fight")->click();
        QVERIFY(wait_for_launches(f.engine(), 3));

        const std::vector<Launch> launches = read_launches(f.engine());
        // START, Preview and Fight must all end with the same window options.
        for (const Launch& launch : launches)
            QCOMPARE(window_args(launch.args), expected);
        // Nothing else of the command lines changes.
        QCOMPARE(launches[1].args.mid(0, 4), QStringList({"kfm", "kfm", "-s", "stages/dojo.def"}));
        // Four leading arguments plus the window options make 9 in a window and 8 in full screen,
        // which leaves no room for others.
        QCOMPARE(launches[1].args.size(), 4 + expected.size());
    }

    void the_switch_is_kept_in_the_settings_file()
    {
        // Declared outside the block so that the saved bytes outlive the first application.
        QByteArray settings;
        {
            AppFixture f;
            f.start();
            const QByteArray before = f.engine_dir.read("configurator/Taviro_Configurator.ini");
            // A switch that was never touched leaves no section in the file.
            QVERIFY(!before.contains("MatchWindow"));
            f.find<QCheckBox>("cfg_match_window")->setChecked(true);
            // Read while the application is still running, so the click itself must have saved the
            // change. The new section is added at the end and the rest stays as it was.
            settings = f.engine_dir.read("configurator/Taviro_Configurator.ini");
            const QByteArray nl(taviro::NEWLINE);
            QCOMPARE(settings, before + "[MatchWindow]" + nl + "UseVideoSettings = 1" + nl + nl);
        }
        // The second application starts from the saved bytes alone, after the first fixture is
        // gone.
        AppFixture again({.settings = settings});
        again.start();
        QVERIFY(again.find<QCheckBox>("cfg_match_window")->isChecked());
        // The loaded value must reach the application's state as well as the check box.
        QVERIFY(again.app().ws->match_window.use_video_settings);
    }
};

TAVIRO_TEST(MatchWindowTest)
#include "match_window_ui_test.moc"
