#include "test_support.h"

#include "app/start_up_warm_up.h"
#include "i18n/translations.h"

#include <QTest>

class StartUpWarmUpTest : public QObject {
    Q_OBJECT
private slots:
    // The window's thread may ask for a text while the warm-up still builds
    // them, end the warm-up more than once, or never end it itself.
    void texts_are_whole_however_the_warm_up_ends()
    {
        QString english;
        {
            taviro::StartUpWarmUp warm_up;
            english = taviro::t(QStringLiteral("save"));
            warm_up.finish();
            warm_up.finish();
        }
        QCOMPARE(english, QStringLiteral("Save"));
        {
            taviro::StartUpWarmUp never_finished;
        }
        QCOMPARE(taviro::t(QStringLiteral("save")), english);
        QCOMPARE(taviro::TRANSLATIONS().size(), 8);
    }
};

TAVIRO_TEST(StartUpWarmUpTest)
#include "start_up_warm_up_test.moc"
