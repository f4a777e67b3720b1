/*
 * Runs Play against an engine folder that records each launch, then reads the recorded arguments
 * and working directory back. Both launches must raise no dialog.
 */
#include "app_fixture.h"

#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace taviro_test;

class PlayTest : public QObject {
    Q_OBJECT
private slots:
    void play_passes_only_the_screenpack_with_the_engine_folder_as_working_directory()
    {
        AppFixture f;
        auto& app = f.start();
        QCOMPARE(QFileInfo(app.ws->base_path).canonicalFilePath(), QFileInfo(f.engine()).canonicalFilePath());
        app.play_normal();
        QVERIFY(wait_for_launches(f.engine(), 1));
        auto launches = read_launches(f.engine());
        QCOMPARE(launches[0].args, QStringList());
        QCOMPARE(QFileInfo(launches[0].cwd).canonicalFilePath(), QFileInfo(f.engine()).canonicalFilePath());

        // A set screenpack adds two arguments, -r and the path exactly as stored in
        // active_motif_path; the first launch, with none set, had an empty list.
        app.ws->active_motif_path = QStringLiteral("data/system.def");
        QTRY_VERIFY(!app.launcher->running()); // one engine at a time
        app.play_normal();
        QVERIFY(wait_for_launches(f.engine(), 2));
        QCOMPARE(read_launches(f.engine())[1].args, QStringList({"-r", "data/system.def"}));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }
};

TAVIRO_TEST(PlayTest)
#include "play_ui_test.moc"
