/*
 * Turns rows of window settings into engine arguments through match_window_arguments and compares
 * the whole list, order included. Full screen is expressed by leaving out -windowed. Width and
 * height are judged apart, so one that names no size falls back alone.
 */
#include "test_support.h"

#include "app/match_window_options.h"

#include <QTest>

using taviro::MatchWindow;

class MatchWindowArgumentsTest : public QObject {
    Q_OBJECT
private slots:
    void window_arguments_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<QStringList>("expected");
        const QStringList fixed{"-width", "1280", "-height", "720", "-windowed"};
        // The page asks for full screen at 1920x1080, yet while it is off none of that gets
        // through and -windowed stays.
        QTest::newRow("off ignores the page") << false << "1920" << "1080" << true << fixed;
        QTest::newRow("on, windowed") << true << "800" << "600" << false << QStringList{"-width", "800", "-height", "600", "-windowed"};
        QTest::newRow("on, full screen") << true << "2560" << "1440" << true << QStringList{"-width", "2560", "-height", "1440"};
        // Texts kept from the engine's file that name no size fall back to the fixed one.
        QTest::newRow("width not a number") << true << "auto" << "1080" << false << QStringList{"-width", "1280", "-height", "1080", "-windowed"};
        QTest::newRow("zero and negative") << true << "0" << "-720" << false << fixed;
        // The blanks around 960 are dropped, and the empty height becomes 720 without touching the
        // width.
        QTest::newRow("blanks around") << true << " 960 " << "" << true << QStringList{"-width", "960", "-height", "720"};
    }
    void window_arguments()
    {
        QFETCH(bool, on);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, fullscreen);
        QFETCH(QStringList, expected);
        QCOMPARE(taviro::match_window_arguments(MatchWindow{on, width, height, fullscreen}), expected);
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(taviro::match_window_arguments(MatchWindow{}), (QStringList{"-width", "1280", "-height", "720", "-windowed"}));
    }
};

TAVIRO_TEST(MatchWindowArgumentsTest)
#include "match_window_options_test.moc"
