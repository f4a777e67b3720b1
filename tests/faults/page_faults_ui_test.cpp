// The video settings page's Save and the ScreenPacks page's Load and Set
// Default when the engine config files or the settings file cannot be
// written: a box says what failed, the other files are written, the blocked
// ones stay as they were, and the action works once the obstacle is gone.
#include "fault_support.h"

#include "common/platform.h"

#include "common/row_table_model.h"
#include "tournament/tournament_page.h"

#include <QComboBox>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// The engine files start out with data/system.def as their motif, so finding this path in one of
// them shows that the action wrote it.
const QString NEW_MOTIF = QStringLiteral("data/sp1/system.def");

// Finds the row by the path in column 1 and makes it both current and selected, as a click would.
// A path that is not in the table leaves the selection as it was.
void select_screenpack(AppFixture& f, const QString& path)
{
    auto* table = f.find<QTreeView>("sp_tree");
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 1).data().toString() == path)
            table->selectionModel()->setCurrentIndex(model->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

// The fault tests here share one order: start the application, put the fault in place, act,
// compare the folder with a snapshot, take the fault away and act again. The fault comes after the
// start so that it hits only the action under test.
class PageFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void video_save_reports_its_failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // a part of the box text
        QTest::addColumn<bool>("ini_written");
        QTest::newRow("save folder is a file") << "save is a file" << "error" << "Error" << "Not a directory" << false;
        QTest::newRow("config.ini is a folder") << "config.ini is a folder" << "error" << "Error"
                                                << "Could not write config.ini:\nit is a folder" << false;
        // The only row where the INI file is still written: a config.json that cannot be read
        // costs a warning, and the box also has to say where the settings were saved.
        QTest::newRow("config.json is a folder") << "config.json is a folder" << "warning" << "Config"
                                                 << "config.json could not be read and was left unchanged" << true;
        // Where files are held open instead (Windows), config.ini cannot even be read.
        QTest::newRow("write fails midway") << "write fails midway" << "error" << "Error"
                                            << (taviro::platform::WINDOWS ? QString("Could not write config.ini:\nthe file cannot be read")
                                                                  : QString("Could not write config.ini:\nthe file cannot be written (File too large)"))
                                            << false;
    }
    void video_save_reports_its_failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, ini_written);
        AppFixture f;
        write_fault_engine(f.engine_dir);
        f.start();
        const Fault blocker = make_fault(f.engine_dir, fault);
        // Taken after the fault is in place, because the fault itself removes or moves files. An
        // earlier snapshot would count those as changes made by Save.
        const Snapshot before = snapshot(f.engine());
        f.dialogs.clear();
        // The write limit, if the fault uses one, holds only during this click, so the checks and
        // the second save run without it.
        under_fault(blocker, [&] { f.find<QPushButton>("cfg_save")->click(); });

        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, kind);
        QCOMPARE(box.title, title);
        QVERIFY2(box.text.contains(text, Qt::CaseInsensitive), qPrintable(box.text));
        QCOMPARE(box.text.contains("Saved to"), ini_written);
        // Left empty when config.ini fails, which means config.json must stay unchanged too, even
        // in the row where only config.ini is blocked.
        std::map<QString, QString> written;
        if (ini_written)
            written[CONFIG_INI] = QStringLiteral("[Video]");
        expect_only_written(before, snapshot(f.engine()), written);

        // For "save is a file" this only deletes the file in the way, so the next click has to
        // create the save folder and both config files anew. The folder faults get their old file
        // contents back.
        blocker.remove();
        f.dialogs.clear();
        f.find<QPushButton>("cfg_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QVERIFY(f.dialogs.single().text.startsWith("Saved to:\n"));
        QVERIFY(f.engine_dir.read(CONFIG_INI).contains("[Video]"));
        QVERIFY(f.engine_dir.read(CONFIG_JSON).contains("\"Video\": {"));
        if (fault != QLatin1String("save is a file")) // else the engine's files went with the folder
            QVERIFY(f.engine_dir.read(CONFIG_INI).contains("[Sound]\nMasterVolume = 80"));
    }

    void screenpack_choice_reports_its_failures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("success"); // the box once the obstacle is gone
        // Three faults with two actions each make six rows. All three leave the page's choice
        // unsaved in at least one file, so the box is an error each time.
        for (const char* fault : {"write fails midway", "config.json is a folder", "program folder is a file"}) {
            QTest::addRow("load, %s", fault) << "load" << fault << "ScreenPack loaded and saved.";
            QTest::addRow("set default, %s", fault) << "set default" << fault << "Default ScreenPack set and saved.";
        }
    }
    void screenpack_choice_reports_its_failures()
    {
        QFETCH(QString, action);
        QFETCH(QString, fault);
        QFETCH(QString, success);
        AppFixture f;
        write_fault_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Selects the row again on each call, so the attempt under the fault and the one after it
        // go through the same steps.
        const auto run = [&] {
            select_screenpack(f, NEW_MOTIF);
            f.find<QPushButton>(action == QLatin1String("load") ? "btn_sp_load" : "btn_sp_default")->click();
        };

        const Fault blocker = make_fault(f.engine_dir, fault);
        const Snapshot before = snapshot(f.engine());
        f.dialogs.clear();
        under_fault(blocker, run);

        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QCOMPARE(box.title, QString("Error"));
        std::map<QString, QString> written;
        for (const QString& rel : {SETTINGS, CONFIG_INI, CONFIG_JSON}) {
            const QString path = QDir::toNativeSeparators(f.engine_dir.file(rel));
            // The box must name exactly the blocked files. With "config.json is a folder" it names
            // that path only, and the settings file and config.ini must both hold the new motif.
            // With "write fails midway" it names all three and nothing may have changed.
            QCOMPARE(box.text.contains(path), blocker.blocked.contains(rel));
            if (!blocker.blocked.contains(rel))
                written[rel] = NEW_MOTIF;
        }
        expect_only_written(before, snapshot(f.engine()), written);
        // The choice lives in memory apart from the files, so a failed write does not undo it.
        QCOMPARE(*app.ws->active_motif_path, NEW_MOTIF); // the page keeps the choice

        blocker.remove();
        f.dialogs.clear();
        run();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QCOMPARE(f.dialogs.single().text, success);
        for (const QString& rel : {SETTINGS, CONFIG_INI, CONFIG_JSON})
            QVERIFY2(f.engine_dir.read(rel).contains(NEW_MOTIF.toUtf8()), qPrintable(rel));
        // Keys the configurator did not set must survive the rewrite of the JSON file.
        QVERIFY(f.engine_dir.read(CONFIG_JSON).contains("\"Engine\": 7"));
    }

    void a_bracket_saved_over_an_earlier_one_that_fails_midway_keeps_it()
    {
        AppFixture f;
        write_fault_engine(f.engine_dir);
        f.start();
        auto* page = f.find<taviro::TournamentPage>("page_Tournament");
        const QStringList names = {"Kung Fu Man", "Lina", "Ryu"};
        // The slot combos are numbered from 1, the names from 0.
        for (int i = 0; i < names.size(); ++i)
            page->findChild<QComboBox*>(QStringLiteral("slot_combo_%1").arg(i + 1))->setEditText(names[i]);
        QPushButton* save_bracket = page->findChild<QPushButton*>("save_bracket");
        page->findChild<QPushButton*>("drawing")->click();
        // Stands for a bracket saved before. Its content shares nothing with the new bracket, so a
        // partial or early overwrite shows up in the snapshot comparison.
        const QString target = f.engine_dir.write("brackets/cup.json", "{\"earlier\": true}");
        const Snapshot before = snapshot(f.engine());

        f.dialogs.clear();
        // Queues the path that the save dialog will return. One answer serves one click, so the
        // retry below queues it again.
        f.dialogs.save_file_answers.push_back(target);
        // The extra path matters on Windows, where only the listed files are held open. Elsewhere
        // the size limit cuts every write short, whatever the file.
        const Fault fault = make_fault(f.engine_dir, "write fails midway", {QStringLiteral("brackets/cup.json")});
        under_fault(fault, [&] { save_bracket->click(); });
        // Has to come before the second snapshot: on Windows the locked files could not be read,
        // and they would differ from the first one, which was taken without locks.
        fault.remove();
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        const QString text = f.dialogs.single().text;
        // Windows may report either of two errors here, depending on whether writing or replacing
        // the file is refused, so one match is enough.
        const QStringList expected = reasons(Obstacle::CutShortReplace);
        QVERIFY2(std::any_of(expected.begin(), expected.end(), [&](const QString& r) { return text.contains(r, Qt::CaseInsensitive); }),
                 qPrintable(text));
        // The file names are compared as well, so a temporary file left behind by the failed save
        // fails the test.
        expect_only_written(before, snapshot(f.engine()));

        f.dialogs.clear();
        f.dialogs.save_file_answers.push_back(target);
        save_bracket->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QVERIFY(f.engine_dir.read("brackets/cup.json").contains("Kung Fu Man"));
    }
};

TAVIRO_TEST(PageFaultsTest)
#include "page_faults_ui_test.moc"
