// The top-bar Save and the background writes of the pages when a file cannot
// be written: earlier files stay whole, the user is told only about his own
// actions, and everything works again once the obstacle is gone.
#include "fault_support.h"

#include "catalogue/roster_page.h"

#include "common/row_table_model.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

const QString NEW_MOTIF = QStringLiteral("data/sp1/system.def");

// What each file holds once Save has written the changes made below.
QString written_marker(const QString& rel)
{
    return rel == ROSTER ? QStringLiteral("chars/lina/lina.def") : NEW_MOTIF;
}

// A change for every file Save writes: a new screenpack (settings and both
// engine config files) and a new character (settings and roster file).
void change_everything(TaviroConfigurator& app)
{
    app.ws->active_motif_path = NEW_MOTIF;
    app.ws->roster->char_model()->append_row({QStringLiteral("Lina"), QStringLiteral("random"), QStringLiteral("1"),
                                QStringLiteral("chars/lina/lina.def")});
}

void select_first_row(QTreeView* tree)
{
    tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void save_reports_what_it_could_not_write_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");  // the path the error box names
        QTest::addColumn<QString>("reason"); // the system's reason, in part
        QTest::newRow("save folder is a file") << "save is a file" << "save" << "Not a directory";
        QTest::newRow("config.json is a folder") << "config.json is a folder" << CONFIG_JSON << "folder";
        QTest::newRow("select.def is a folder") << "roster is a folder" << ROSTER << reason(Obstacle::FolderForFile);
        QTest::newRow("settings folder is a file") << "program folder is a file" << SETTINGS << reason(Obstacle::FileForFolder);
        QTest::newRow("write fails midway") << "write fails midway" << SETTINGS << reason(Obstacle::CutShort);
    }
    void save_reports_what_it_could_not_write()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        AppFixture f;
        write_fault_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 1);
        change_everything(app);

        const Fault blocker = make_fault(f.engine_dir, fault);
        const Snapshot before = snapshot(f.engine());
        f.dialogs.clear();
        under_fault(blocker, [&] { f.find<QPushButton>("btn_save")->click(); });

        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QCOMPARE(box.title, QString("Error"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(f.engine_dir.file(named))), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason, Qt::CaseInsensitive), qPrintable(box.text));
        // Every file the fault did not block was written; the blocked ones
        // (and whatever stands in their way) are as they were.
        std::map<QString, QString> written;
        for (const QString& rel : {SETTINGS, ROSTER, CONFIG_INI, CONFIG_JSON})
            if (!blocker.blocked.contains(rel))
                written[rel] = written_marker(rel);
        Snapshot after = snapshot(f.engine());
        // A rewritten roster leaves the file as it was beside it.
        const QString backup = ROSTER + QStringLiteral(".bak");
        QCOMPARE(after.count(backup), size_t(written.count(ROSTER)));
        if (after.count(backup)) {
            QCOMPARE(after.at(backup), before.at(ROSTER));
            after.erase(backup);
        }
        expect_only_written(before, after, written);
        if (fault == QLatin1String("write fails midway"))
            for (const QString& rel : blocker.blocked)
                QVERIFY2(box.text.contains(QDir::toNativeSeparators(f.engine_dir.file(rel))), qPrintable(rel));

        // Once the obstacle is gone the same Save writes everything.
        blocker.remove();
        f.dialogs.clear();
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        // (The first rewrite of the roster also names its backup.)
        QVERIFY(f.dialogs.single().text.startsWith("All changes saved"));
        QCOMPARE(f.dialogs.single().text.contains("select.def.bak"), blocker.blocked.contains(ROSTER));
        for (const QString& rel : {SETTINGS, ROSTER, CONFIG_INI, CONFIG_JSON})
            QVERIFY2(f.engine_dir.read(rel).contains(written_marker(rel).toUtf8()), qPrintable(rel));
        QVERIFY(f.engine_dir.read(ROSTER).endsWith("[Options]\narcade.maxmatches = 6\n"));
        if (fault != QLatin1String("save is a file")) // else the engine's files went with the folder
            QVERIFY(f.engine_dir.read(CONFIG_INI).contains("[Sound]\nMasterVolume = 80\n"));
    }

    void a_roster_folder_at_start_up_is_silent_until_save_names_it()
    {
        AppFixture f;
        write_fault_engine(f.engine_dir);
        QFile::remove(f.engine_dir.file(ROSTER));
        f.engine_dir.mkdir(ROSTER);
        TaviroConfigurator& app = f.start();
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 0);
        change_everything(app);
        const Snapshot before = snapshot(f.engine());

        f.find<QPushButton>("btn_save")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(f.engine_dir.file(ROSTER))), qPrintable(box.text));
        QCOMPARE(box.text.count(QLatin1Char('\n')), 0); // that file alone
        expect_only_written(before, snapshot(f.engine()),
                            {{SETTINGS, NEW_MOTIF}, {CONFIG_INI, NEW_MOTIF}, {CONFIG_JSON, NEW_MOTIF}});
        QVERIFY(QFileInfo(f.engine_dir.file(ROSTER)).isDir());
    }

    void background_writes_fail_silently_and_keep_the_change_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fault");
        for (const char* fault : {"write fails midway", "program folder is a file"})
            for (const char* action : {"add character", "delete character", "automatic stages", "language"})
                QTest::addRow("%s, %s", action, fault) << action << fault;
    }
    void background_writes_fail_silently_and_keep_the_change()
    {
        QFETCH(QString, action);
        QFETCH(QString, fault);
        AppFixture f;
        write_fault_engine(f.engine_dir);
        f.engine_dir.write("stages/new.def", "[Info]\nname = \"New Stage\"\n");
        TaviroConfigurator& app = f.start();
        const QByteArray settings_before = f.engine_dir.read(SETTINGS);
        QVERIFY(!settings_before.isEmpty());

        // Each action and how to see that it took effect on the page.
        std::function<void()> run;
        std::function<bool()> took_effect;
        const int chars = app.ws->roster->char_model()->rowCount();
        const int stages = app.ws->roster->stage_model()->rowCount();
        if (action == QLatin1String("add character")) {
            f.dialogs.open_files_answers.push_back({f.engine_dir.file("chars/lina/lina.def")});
            run = [&] { f.find<QPushButton>("btn_char_add")->click(); };
            took_effect = [&] { return app.ws->roster->char_model()->rowCount() == chars + 1; };
        } else if (action == QLatin1String("delete character")) {
            select_first_row(f.find<QTreeView>("char_tree"));
            run = [&] { f.find<taviro::RosterPage>("page_Characters")->delete_items(); };
            took_effect = [&] { return app.ws->roster->char_model()->rowCount() == chars - 1; };
        } else if (action == QLatin1String("automatic stages")) {
            run = [&] { f.find<taviro::RosterPage>("page_Stages")->auto_add_stages(); };
            took_effect = [&] { return app.ws->roster->stage_model()->rowCount() == stages + 1; };
        } else {
            run = [&] { f.choose_language(QStringLiteral("es")); };
            took_effect = [&] { return taviro::current_language() == QLatin1String("es"); };
        }

        const Fault blocker = make_fault(f.engine_dir, fault);
        const Snapshot before = snapshot(f.engine());
        f.dialogs.clear();
        under_fault(blocker, run);
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        QVERIFY(took_effect());
        expect_only_written(before, snapshot(f.engine()));

        blocker.remove();
        QCOMPARE(f.engine_dir.read(SETTINGS), settings_before);
        // The next write carries the change.
        QVERIFY(app.save_settings());
        QVERIFY(f.engine_dir.read(SETTINGS) != settings_before);
        taviro::set_current_language(QStringLiteral("en"));
    }
};

TAVIRO_TEST(SaveFaultsTest)
#include "save_faults_ui_test.moc"
