// Work that is not on disk yet: unsaved roster edits are marked and asked
// about before they would be lost, Save writes nothing into an engine folder
// that has vanished, and a first start without an engine says so.
#include "app_fixture.h"

#include "catalogue/roster_table_model.h"
#include "common/row_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::SaveChoice;
using taviro::TaviroConfigurator;

// The test tables hand SaveChoice values from addColumn to QFETCH through Qt's meta type system,
// so the enum is declared to it. The macro specialises a Qt template and therefore has to stand
// outside every namespace.
Q_DECLARE_METATYPE(taviro::SaveChoice)

namespace {

// One character and one stage, so a table loaded from this text has exactly one character row. A
// test also writes it back with a line added, to play another program's change.
const QByteArray ROSTER = "[Characters]\nkfm\n\n[ExtraStages]\nstages/dojo.def\n";
// ROSTER does not mention this path. Finding it in select.def therefore means that the edit was
// saved, and finding it in the table means that the edit is still shown.
const QString NEW_ENTRY = QStringLiteral("chars/lina/lina.def");

// Lina's folder is written too, although ROSTER leaves her out, so the row that add_character
// appends points at a character that exists on disk. Call this before start(), or before the
// folder is browsed to, because the roster is read at those moments.
void write_engine(const TempDir& engine)
{
    engine.write("data/select.def", ROSTER);
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/lina/lina.def", "[Info]\nname = Lina\n");
    engine.write("stages/dojo.def", "[Info]\nname = Dojo\n");
}

// Appends straight to the model, as an edit the user has not saved. The path goes into the fourth
// cell, index 3, which is the column table_has_new_entry reads.
void add_character(TaviroConfigurator& app)
{
    app.ws->roster->char_model()->append_row({QStringLiteral("Lina"), QStringLiteral("random"), QStringLiteral("1"), NEW_ENTRY});
}

// Looks at the table only. The tests check select.def separately, because a discarded edit can
// still be in the table and a saved one can be gone from it after a change of folder.
bool table_has_new_entry(TaviroConfigurator& app)
{
    for (int r = 0; r < app.ws->roster->char_model()->rowCount(); ++r)
        if (app.ws->roster->char_model()->cell(r, 3) == NEW_ENTRY)
            return true;
    return false;
}

// isVisibleTo asks whether the widget would be seen if the window were shown, so this also works
// in tests that never show the window; isVisible would be false there. A widget that is not found
// counts as not shown.
bool shown(AppFixture& f, const char* name)
{
    QWidget* widget = f.find<QWidget>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(f.window.get());
}

} // namespace

// Every test builds its own AppFixture and queues its answers in f.dialogs before the action that
// will ask, since the action runs to its end inside one click() or close(). The boxes it put up
// are checked afterwards. A function ending in _data supplies the rows for the test of the same
// name, which runs once per row.
class UnsavedWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Follows the star in the title through one edit: absent after loading, there once a row is
    // appended, gone after save_all, when the row's path must also be on disk.
    void roster_edits_mark_the_title_until_saved()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        QVERIFY(!f.window->windowTitle().startsWith('*'));
        add_character(app);
        QVERIFY(f.window->windowTitle().startsWith('*'));
        app.switch_tab("Stages"); // the marker survives page switches
        QVERIFY(f.window->windowTitle().startsWith('*'));
        // The star is added in front of the title, so the page name at its end has to survive as
        // well.
        QVERIFY(f.window->windowTitle().endsWith("[Stages]"));
        app.save_all();
        QVERIFY(!f.window->windowTitle().startsWith('*'));
        QVERIFY(f.engine_dir.read("data/select.def").contains(NEW_ENTRY.toUtf8()));
    }

    // Each action that would lose roster edits asks first; the answer decides
    // what is written, what the table shows and whether the action goes on.
    void actions_that_lose_edits_ask_first_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<SaveChoice>("choice");
        QTest::addColumn<bool>("goes_on");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("kept_in_table");
        // Three actions with three answers each give nine rows. The action's text is compared
        // again in the test to choose what is clicked.
        for (const char* action : {"close", "load_all", "browse"}) {
            const bool close = QByteArray(action) == "close";
            const bool load_all = QByteArray(action) == "load_all";
            // After Save the row stays on closing, and Load All reads it back from the saved file.
            // Browse moves to a folder whose roster never had it, so there the row is gone
            // although it was written.
            QTest::addRow("%s, Save", action) << action << SaveChoice::Save << true << true << (close || load_all);
            // After Discard only closing leaves the table alone. Load All and Browse fill it anew
            // from disk, where the row was never written.
            QTest::addRow("%s, Discard", action) << action << SaveChoice::Discard << true << false << close;
            QTest::addRow("%s, Cancel", action) << action << SaveChoice::Cancel << false << false << true;
        }
    }
    void actions_that_lose_edits_ask_first()
    {
        QFETCH(QString, action);
        QFETCH(SaveChoice, choice);
        QFETCH(bool, goes_on);
        QFETCH(bool, written);
        QFETCH(bool, kept_in_table);
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        TempDir other;
        // This folder gets an executable but no roster from write_engine, so Lina's row cannot
        // come from here after Browse.
        const QString other_exe = other.install_stand_in();
        add_character(app);

        f.dialogs.save_choices.push_back(choice);
        f.dialogs.open_file_answers.push_back(other_exe);
        bool went_on = false;
        if (action == "close") {
            f.window->show();
            // close() returns true only if the window accepted the close event, so a Cancel shows
            // up as false.
            went_on = f.window->close();
        } else if (action == "load_all") {
            f.find<QPushButton>("btn_load_all")->click();
            // The success message comes last. After Cancel the last box is still the question,
            // whose text differs, so went_on stays false.
            went_on = !f.dialogs.boxes.empty() && f.dialogs.boxes.back().text == "Data loaded successfully.";
        } else {
            f.find<QPushButton>("btn_browse")->click();
            // Comparing QDir objects compares the folders, so another spelling of the same path
            // still matches.
            went_on = QDir(app.ws->base_path) == QDir(other.path());
        }

        // The question has to be the first box, not the only one: Load All adds its own message
        // after it.
        QVERIFY(!f.dialogs.boxes.empty());
        QCOMPARE(f.dialogs.boxes.front().kind, QString("ask_save"));
        QCOMPARE(f.dialogs.boxes.front().title, QString("Unsaved changes"));
        QCOMPARE(went_on, goes_on);
        // This reads the folder the edit was made in, even after Browse has moved the program to
        // the other one.
        QCOMPARE(f.engine_dir.read("data/select.def").contains(NEW_ENTRY.toUtf8()), written);
        QCOMPARE(table_has_new_entry(app), kept_in_table);
        // Cancel leaves the edits unsaved (and marked); a discarding close
        // leaves them to the closed window.
        const bool unsaved = choice == SaveChoice::Cancel || (action == "close" && choice == SaveChoice::Discard);
        QCOMPARE(app.ws->roster->roster_modified(), unsaved);
        QCOMPARE(f.window->windowTitle().startsWith('*'), unsaved);
    }

    // The question names what is unsaved: the roster, the video settings or both.
    void the_question_names_the_unsaved_edits_data()
    {
        QTest::addColumn<bool>("roster");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("text");
        QTest::newRow("roster") << true << false << "The Characters and Stages lists have changes that are not saved yet. Save them first?";
        QTest::newRow("video") << false << true << "The video settings have changes that are not saved to the engine's config files yet. Save them first?";
        QTest::newRow("both") << true << true << "The Characters and Stages lists and the video settings have changes that are not saved yet. Save them first?";
    }
    void the_question_names_the_unsaved_edits()
    {
        QFETCH(bool, roster);
        QFETCH(bool, video);
        QFETCH(QString, text);
        AppFixture f;
        write_engine(f.engine_dir);
        // Written before start(), so the video page begins with 1280. Choosing 1920 below is then
        // a real change.
        f.engine_dir.write("save/config.ini", "[Video]\nGameWidth = 1280\n");
        auto& app = f.start();
        if (roster)
            add_character(app);
        if (video)
            f.find<QComboBox>("cfg_GameWidth")->setCurrentText("1920");
        // Either kind of edit alone is enough for the star.
        QVERIFY(f.window->windowTitle().startsWith('*'));

        f.window->show();
        // Cancel keeps both the window and the edits, which the next part needs: there is still
        // something to discard.
        f.dialogs.save_choices.push_back(SaveChoice::Cancel);
        QVERIFY(!f.window->close());
        QCOMPARE(f.dialogs.single().kind, QString("ask_save"));
        QCOMPARE(f.dialogs.single().text, text);

        // Discard before Load All: the page shows the file's value again.
        f.dialogs.clear();
        f.dialogs.save_choices.push_back(SaveChoice::Discard);
        f.find<QPushButton>("btn_load_all")->click();
        // The question and then the load's own message make two boxes.
        QCOMPARE(f.dialogs.boxes.size(), size_t(2));
        QCOMPARE(f.find<QComboBox>("cfg_GameWidth")->currentText(), QString("1280"));
        QVERIFY(!f.window->windowTitle().startsWith('*'));
        // The whole file is compared, so Discard may not even have rewritten it in another form.
        QCOMPARE(f.engine_dir.read("save/config.ini"), QByteArray("[Video]\nGameWidth = 1280\n"));

        // Save on close writes the video edit.
        f.find<QComboBox>("cfg_GameWidth")->setCurrentText("960");
        f.dialogs.clear();
        f.dialogs.save_choices.push_back(SaveChoice::Save);
        QVERIFY(f.window->close());
        // Only the beginning is compared; what the save puts after the first key is left open.
        QVERIFY(f.engine_dir.read("save/config.ini").startsWith("[Video]\nGameWidth = 960\n"));
    }

    // With no engine folder set, every launch says that none is set (naming
    // no folder) and offers Browse; Browse opens the executable dialog.
    void a_launch_without_engine_folder_offers_browse_data()
    {
        QTest::addColumn<QString>("action");
        // The action is the object name of the button, by which the test finds and clicks it.
        QTest::newRow("START") << "btn_start";
        QTest::newRow("Preview") << "btn_preview";
        QTest::newRow("Fight") << "fight";
        QTest::newRow("Play") << "btn_play";
    }
    void a_launch_without_engine_folder_offers_browse()
    {
        QFETCH(QString, action);
        // With neither an engine nor a program folder inside one, the start finds nothing, and the
        // base path checked below stays empty.
        AppFixture f({.with_engine = false, .program_in_engine = false});
        auto& app = f.start();
        QVERIFY(app.ws->base_path.isEmpty());
        // Fighters and stage are filled in so that the missing folder is what stops the launch,
        // not an empty field.
        f.find<QComboBox>("P1_combo")->setEditText("Kung Fu Man");
        f.find<QComboBox>("P2_combo")->setEditText("Lina");
        f.find<QComboBox>("stage_combo")->setEditText("stages/dojo.def");
        // Fight is pressed within a running tournament, so two slots are filled, the draw is made
        // and the tournament started first. Boxes from these steps are cleared, because the first
        // box checked below must be the one Fight puts up.
        if (action == "fight") {
            for (int row = 1; row <= 2; ++row)
                f.find<QComboBox>(QStringLiteral("slot_combo_%1").arg(row))->setEditText(row == 1 ? "Ryu" : "Ken");
            f.find<QPushButton>("drawing")->click();
            f.find<QPushButton>("start_tournament")->click();
            f.dialogs.clear();
        }
        TempDir engine;
        write_engine(engine);
        // The true answers Yes to the question; the file dialog that follows then gets the path of
        // an engine prepared here.
        f.dialogs.question_answers.push_back(true);
        f.dialogs.open_file_answers.push_back(engine.install_stand_in());
        f.find<QPushButton>(action)->click();

        QVERIFY(!f.dialogs.boxes.empty());
        const Box box = f.dialogs.boxes.front();
        QCOMPARE(box.kind, QString("question"));
        QCOMPARE(box.title, QString("No engine folder yet"));
        QCOMPARE(box.text, QString("No engine folder is set. Choose the engine executable (Taviro.exe or Taviro) with Browse… now?"));
        QCOMPARE(QDir(app.ws->base_path), QDir(engine.path())); // Browse was taken
    }

    // The file changes on disk after the program has loaded it, so Save first asks whether to
    // replace it. A No makes the save fail, and a failed save must stop the close: the window
    // stays open and the row stays both in the table and marked as unsaved.
    void a_save_that_fails_keeps_the_window_open()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        add_character(app);
        // Changed by another program, and the user declines to replace it.
        f.engine_dir.write("data/select.def", ROSTER + "; edited elsewhere\n");
        f.dialogs.save_choices.push_back(SaveChoice::Save);
        f.dialogs.question_answers.push_back(false);
        f.window->show();
        QVERIFY(!f.window->close());
        // The error is the last box, after the question about saving and the one about replacing.
        QCOMPARE(f.dialogs.boxes.back().kind, QString("error"));
        QVERIFY(app.ws->roster->roster_modified());
        QVERIFY(table_has_new_entry(app));
    }

    // Tries the two states with nothing to lose: just loaded, and just saved after an edit.
    void nothing_unsaved_asks_nothing()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        f.find<QPushButton>("btn_load_all")->click();
        QCOMPARE(f.dialogs.single().text, QString("Data loaded successfully."));
        add_character(app);
        app.save_all();
        // Drops the earlier boxes, so the final check sees only what closing puts up.
        f.dialogs.clear();
        f.window->show();
        QVERIFY(f.window->close());
        QVERIFY(f.dialogs.boxes.empty());
    }

    void an_engine_folder_that_vanished_is_not_created_again_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "btn_save";
        QTest::newRow("Load All") << "btn_load_all";
        QTest::newRow("video page Save") << "cfg_save";
        QTest::newRow("ScreenPacks Load") << "btn_sp_load";
    }
    void an_engine_folder_that_vanished_is_not_created_again()
    {
        QFETCH(QString, button);
        TempDir parent;
        const QString engine = parent.mkdir("engine");
        // The engine folder comes from the settings text instead of the fixture, so the test can
        // delete it while the program runs.
        AppFixture f({.with_engine = false, .program_in_engine = false,
                      .settings = "[General]\nTaviroFolder = " + engine.toUtf8() + "\n"});
        // One screenpack gives the tree a first row to select. Without a selection, ScreenPacks
        // Load would have nothing to work on.
        QDir(engine).mkpath("data/sp");
        QFile(engine + "/data/sp/system.def").open(QIODevice::WriteOnly);
        auto& app = f.start();
        QCOMPARE(QDir(app.ws->base_path), QDir(engine));
        auto* screenpacks = f.find<QTreeView>("sp_tree");
        screenpacks->setCurrentIndex(screenpacks->model()->index(0, 0));
        add_character(app);

        // The folder goes away only after the program has accepted it as its base path; a folder
        // missing from the beginning would be another case.
        QVERIFY(QDir(engine).removeRecursively());
        f.dialogs.clear();
        f.find<QPushButton>(button)->click();
        // For Load All this also fixes the order: the folder is checked before the question about
        // unsaved edits, or there would be a second box.
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().text, QString("Invalid folder"));
        QVERIFY(!QFileInfo::exists(engine));
        // Nothing is claimed about the roster's state for ScreenPacks Load.
        QVERIFY(app.ws->roster->roster_modified() || button == "btn_sp_load"); // nothing was lost either
    }

    void first_start_shows_the_banner_until_an_engine_is_chosen()
    {
        AppFixture f({.with_engine = false, .program_in_engine = false});
        auto& app = f.start();
        QVERIFY(shown(f, "first_start_banner"));
        QCOMPARE(f.find<QLabel>("first_start_title")->text(), QString("No engine folder yet"));
        QVERIFY(f.find<QLabel>("first_start_text")->text().contains("Taviro.exe"));
        for (const QString& page : taviro::PAGE_NAMES) { // over every page
            app.switch_tab(page);
            QVERIFY(shown(f, "first_start_banner"));
        }

        // Without a folder Save is no error: it answers with an information box.
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QCOMPARE(f.dialogs.single().title, QString("Save"));
        QVERIFY2(f.dialogs.single().text.contains("nothing to save"), qPrintable(f.dialogs.single().text));
        QVERIFY(QDir(f.program()).isEmpty()); // and wrote nothing

        TempDir engine;
        write_engine(engine);
        f.dialogs.open_file_answers.push_back(engine.install_stand_in());
        f.window->show();
        // No widget has the focus until its window is active, so the test waits for that before it
        // asks for the focus widget.
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The banner's Browse button holds the focus, so Return alone takes a new user to the file
        // dialog.
        QCOMPARE(QApplication::focusWidget(), f.find<QWidget>("btn_first_start_browse"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QDir(app.ws->base_path), QDir(engine.path()));
        QVERIFY(!shown(f, "first_start_banner"));
        // The one row is ROSTER's kfm: choosing the engine has loaded its roster too.
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 1);
    }

    void an_engine_found_at_start_shows_no_banner()
    {
        AppFixture f;
        f.start();
        QVERIFY(!shown(f, "first_start_banner"));
    }

    // Here a folder is set but its executable is gone, so the question names the folder and the
    // file names looked for, unlike the text shown when no folder is set.
    void a_missing_executable_names_the_folder_and_offers_browse()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        // Removed after start(), so the base path is already set when the launch looks for the
        // executable.
        QFile::remove(f.engine_dir.file(ENGINE_EXE));
        app.play_normal();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("question"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(f.engine())), qPrintable(box.text));
        QVERIFY2(box.text.contains("Taviro.exe, Taviro"), qPrintable(box.text));
        QCOMPARE(app.ws->base_path, f.engine()); // answered No: nothing else happens

        TempDir other;
        f.dialogs.clear();
        // The second round answers Yes and must end in the folder of the newly chosen executable.
        f.dialogs.question_answers.push_back(true);
        f.dialogs.open_file_answers.push_back(other.install_stand_in());
        f.find<QPushButton>("btn_start")->click();
        QCOMPARE(f.dialogs.boxes.front().kind, QString("question"));
        QCOMPARE(QDir(app.ws->base_path), QDir(other.path()));
    }
};

TAVIRO_TEST(UnsavedWorkTest)
#include "unsaved_work_ui_test.moc"
