/*
 * Checks which sans-serif families sans_fallbacks picks from a list of installed ones, and in what
 * order. The lists are written out in the rows instead of being read from the machine.
 */
#include "test_support.h"

#include "app/font_fallbacks.h"

#include <QTest>

class FontFallbacksTest : public QObject {
    Q_OBJECT
private slots:
    void sans_faces_in_order_of_preference_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Wine") << QStringList{"Wingdings", "Times New Roman", "Tahoma", "Marlett"} << QStringList{"Tahoma"};
        // Noto Sans comes out first although it is listed last.
        QTest::newRow("preference, not listing order") << QStringList{"DejaVu Serif", "DejaVu Sans", "Noto Color Emoji", "Noto Sans"}
                                                      << QStringList{"Noto Sans", "DejaVu Sans"};
        // Matching ignores letter case, but the answer keeps the installed spelling.
        QTest::newRow("letter case as installed") << QStringList{"dejavu sans"} << QStringList{"dejavu sans"};
        // The first spelling listed is the one kept.
        QTest::newRow("listed twice") << QStringList{"Arial", "ARIAL"} << QStringList{"Arial"};
        QTest::newRow("serif faces only") << QStringList{"DejaVu Serif", "Times New Roman"} << QStringList{};
        // Whole names are compared, so Arial Black does not count as Arial.
        QTest::newRow("a name that only starts like one") << QStringList{"Arial Black", "Noto Sans CJK JP"} << QStringList{};
    }
    void sans_faces_in_order_of_preference()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, expected);
        QCOMPARE(taviro::sans_fallbacks(installed), expected);
    }
};

TAVIRO_TEST(FontFallbacksTest)
#include "font_fallbacks_test.moc"
