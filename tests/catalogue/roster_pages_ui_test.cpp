/*
 * Drives the roster pages through the running application: a test writes an engine folder, starts
 * the program, clicks or edits, then checks the tables, the shared choice lists, the settings file
 * and the bytes of data/select.def. The folder has to be written before start(), which reads the
 * roster. Answers to file dialogs and questions are queued in f.dialogs before the click that
 * needs them, and the boxes shown are recorded there. Character rows hold name, stage, order and
 * path; stage rows hold name and path. Each test has its own fixture, so nothing carries over.
 */
#include "app_fixture.h"

#include "catalogue/roster_page.h"

#include "catalogue/roster_table_model.h"
#include "common/text_codec.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// Each line feeds a check below: "kfm" is a bare folder name, Lina's line has no stage, neither
// line has an order, the stage path uses a backslash, and [Options] must survive every save.
const QByteArray ROSTER = "; demo\n[Characters]\nkfm, stages/dojo.def\nchars/lina/lina.def\n\n[ExtraStages]\nstages\\dojo.def\n\n[Options]\nx = 1\n";

// An engine folder with a roster, two characters and two stages.
void write_engine(const TempDir& engine)
{
    engine.write("data/select.def", ROSTER);
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    // This file and myENDING2.def are valid definition files that must not become characters; the
    // second has "ending" inside its name and in capitals. stages/intro.def is their counterpart
    // and does count as a stage.
    engine.write("chars/kfm/Intro.def", "[Info]\nname = Intro\n");
    engine.write("chars/kfm/myENDING2.def", "[Info]\nname = Ending\n");
    engine.write("chars/lina/lina.def", "[Info]\ndisplayname = Lina\n");
    engine.write("stages/dojo.def", "[Info]\nname = Moonlit Dojo\n");
    engine.write("stages/intro.def", "[Info]\nname = Intro Stage\n");
}

QStringList column(const taviro::RosterTableModel* model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->cell(r, c);
    return out;
}

// Select adds to the selection, so the old one is cleared first. Rows are selected in the order
// given, which lets a test pick row 1 before row 0.
void select_rows(QTreeView* tree, std::initializer_list<int> rows)
{
    tree->selectionModel()->clearSelection();
    for (int r : rows)
        tree->selectionModel()->select(tree->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Returns null when no edit dialog is visible, which the tests read as "closed" or "never opened".
QDialog* open_dialog(AppFixture& f)
{
    // Closed dialogs linger until their deferred deletion.
    for (auto* dialog : f.window->findChildren<QDialog*>(QStringLiteral("edit_dialog")))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Fills the open edit dialog and presses OK.
void confirm_edit(QDialog* dialog, const QString& name, const QString& stage = {}, const QString& order = {})
{
    dialog->findChild<QLineEdit*>(QStringLiteral("edit_name"))->setText(name);
    if (auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("edit_stage")))
        e->setText(stage);
    if (auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("edit_order")))
        e->setText(order);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("edit_ok")), Qt::LeftButton);
}

// Reads the file from disk each time, so a match proves that the settings were really written. A
// missing file gives an empty string.
QString settings_text(AppFixture& f)
{
    QFile file(f.app().settings_file);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class RosterPagesTest : public QObject {
    Q_OBJECT
private slots:
    void start_up_shows_the_roster_and_offers_it_as_choices()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        QVERIFY(app.ws->roster->roster_loaded);
        // "kfm" is chars/kfm/kfm.def, as the engine finds it.
        QCOMPARE(column(app.ws->roster->char_model(), 0), QStringList({"Kung Fu Man", "Lina"}));
        // Lina's line names no stage and shows "random". Likewise, both rows show order 1 although
        // no line gives one.
        QCOMPARE(column(app.ws->roster->char_model(), 1), QStringList({"stages/dojo.def", "random"}));
        QCOMPARE(column(app.ws->roster->char_model(), 2), QStringList({"1", "1"}));
        QCOMPARE(column(app.ws->roster->stage_model(), 0), QStringList({"Moonlit Dojo"}));
        QCOMPARE(app.ws->roster->char_model()->headers(), QStringList({"Name", "Stage", "Order", "Path"}));
        QCOMPARE(f.find<QPushButton>("btn_char_add")->text(), QString("Add Character"));
        QCOMPARE(f.find<QPushButton>("btn_stage_add")->text(), QString("Add"));
        QCOMPARE(app.ws->char_choices_model->stringList(), QStringList({"Kung Fu Man", "Lina"}));
        // "random" comes first, and a stage is offered as its name and its path, with the path
        // spelled as in the roster, backslash included.
        QCOMPARE(app.ws->stage_choices, QStringList({"random", "Moonlit Dojo  |  stages\\dojo.def"}));
        // The engine gets the roster text as written.
        QCOMPARE(app.ws->resolve_char_path("Kung Fu Man"), QString("kfm"));
        QCOMPARE(app.ws->resolve_char_path("Lina"), QString("chars/lina/lina.def"));
        // A text that matches no listed name comes back unchanged.
        QCOMPARE(app.ws->resolve_char_path("typed by hand"), QString("typed by hand"));
    }

    void refreshing_the_shared_list_keeps_what_every_box_shows()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Two kinds of box share one model: an editable one holding a text that is not in the
        // list, and a plain one set to row 1, "Lina".
        auto* typed = new QComboBox(f.window.get());
        typed->setEditable(true);
        typed->setModel(app.ws->char_choices_model);
        typed->setEditText("Custom");
        auto* picked = new QComboBox(f.window.get());
        picked->setModel(app.ws->char_choices_model);
        picked->setCurrentIndex(1);
        // The spies are made after the boxes are filled, so the set-up does not count as a change.
        QSignalSpy typed_changes(typed, &QComboBox::currentTextChanged);
        QSignalSpy picked_changes(picked, &QComboBox::currentTextChanged);

        // The file has to exist before the row is appended: a row whose definition file is missing
        // is not offered as a choice.
        f.engine_dir.write("chars/zed/zed.def", "[Info]\nname = Zed\n");
        app.ws->roster->char_model()->append_row({"Zed", "random", "1", "chars/zed/zed.def"});
        QCOMPARE(app.ws->char_choices_model->stringList(), QStringList({"Kung Fu Man", "Lina", "Zed"}));
        QCOMPARE(typed->currentText(), QString("Custom"));
        QCOMPARE(picked->currentText(), QString("Lina"));
        // Replacing the strings of a shared model can make a combo box lose its text or its row.
        // Comparing the text alone would miss a value that changed and was put back, so the
        // signals are counted too.
        QCOMPARE(typed_changes.count(), 0);
        QCOMPARE(picked_changes.count(), 0);
    }

    void add_records_inside_paths_relative_and_outside_files_by_name()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TempDir outside;
        const QString stranger = outside.write("x.def", "[Info]\nname = Outsider\n");
        TaviroConfigurator& app = f.start();
        const QString kfm = f.engine_dir.file("chars/kfm/kfm.def");
        // One answer covers four cases: a character already listed as "kfm", a file outside the
        // engine folder, an intro file, and the first file again. Add skips only the intro file.
        // It does not look for duplicates, so chars/kfm/kfm.def ends up in the table twice.
        f.dialogs.open_files_answers.push_back({kfm, stranger, f.engine_dir.file("chars/kfm/Intro.def"), kfm});
        f.find<QPushButton>("btn_char_add")->click();

        // The recorded call holds the start folder at 1 and the file filter at 2.
        QCOMPARE(f.dialogs.last_file_dialog.value(1), QDir(app.ws->base_path).filePath("chars"));
        QCOMPARE(f.dialogs.last_file_dialog.value(2), QString("DEF (*.def)"));
        QCOMPARE(column(app.ws->roster->char_model(), 3), QStringList({"kfm", "chars/lina/lina.def", "chars/kfm/kfm.def", "x.def", "chars/kfm/kfm.def"}));
        QCOMPARE(column(app.ws->roster->char_model(), 0).mid(2), QStringList({"Kung Fu Man", "x", "Kung Fu Man"}));
        // Outside files are recorded and named by their bare file name.
        QCOMPARE(app.ws->roster->char_model()->row(3), QStringList({"x", "random", "1", "x.def"}));
        QVERIFY(settings_text(f).contains("chars/kfm/kfm.def = Kung Fu Man"));
        // The outside file is listed but cannot be launched: it is no choice.
        QCOMPARE(app.ws->char_choices_model->stringList(),
                 QStringList({"Kung Fu Man", "Lina", "Kung Fu Man  (kfm.def)", "Kung Fu Man  (kfm.def)"}));

        // Cancelled: nothing added, but the settings are written all the same;
        // stage files are not filtered.
        QFile::remove(app.settings_file);
        f.find<QPushButton>("btn_char_add")->click();
        QVERIFY(QFile::exists(app.settings_file));
        f.dialogs.open_files_answers.push_back({f.engine_dir.file("stages/intro.def")});
        f.find<QPushButton>("btn_stage_add")->click();
        // The intro file that is skipped among characters is accepted as a stage, under the name
        // from its definition file.
        QCOMPARE(app.ws->roster->stage_model()->row(1), QStringList({"Intro Stage", "stages/intro.def"}));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }

    void automatic_adds_each_new_definition_file_once()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // The second round finds everything already listed and must add nothing.
        for (int run = 0; run < 2; ++run) {
            f.find<QPushButton>("btn_char_auto")->click();
            f.find<QPushButton>("btn_stage_auto")->click();
            // The bare "kfm" of the roster is chars/kfm/kfm.def already;
            // intro and ending files are never characters.
            QCOMPARE(column(app.ws->roster->char_model(), 3), QStringList({"kfm", "chars/lina/lina.def"}));
            // stages\dojo.def in the roster and stages/dojo.def on disk are the same stage, so
            // only the intro stage is new.
            QCOMPARE(column(app.ws->roster->stage_model(), 1), QStringList({"stages\\dojo.def", "stages/intro.def"}));
        }
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }

    void automatic_without_the_folder_does_nothing()
    {
        AppFixture f;
        // Only the roster is written, so the chars and stages folders do not exist.
        f.engine_dir.write("data/select.def", ROSTER);
        TaviroConfigurator& app = f.start();
        QFile::remove(app.settings_file);
        f.find<taviro::RosterPage>("page_Characters")->auto_add_characters();
        f.find<taviro::RosterPage>("page_Stages")->auto_add_stages();
        // Both rows come from the roster and stay, even though their definition files are missing.
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 2);
        QVERIFY(!QFile::exists(app.settings_file));
    }

    void edit_changes_the_first_selected_row_and_refuses_an_empty_name()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Row 1 is selected before row 0, yet the dialog opens for "kfm". The topmost selected row
        // counts, not the one picked first.
        select_rows(f.find<QTreeView>("char_tree"), {1, 0});
        f.find<QPushButton>("btn_char_edit")->click();
        QPointer<QDialog> dialog = open_dialog(f);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        auto* path = dialog->findChild<QLineEdit*>("edit_path");
        QCOMPARE(path->text(), QString("kfm"));
        QVERIFY(path->isReadOnly());

        // Three spaces count as empty. The warning leaves the dialog open, and neither the stage
        // nor the order typed with the name reaches the row.
        confirm_edit(dialog, "   ", "x", "9");
        QCOMPARE(f.dialogs.single().kind, QString("warning"));
        QCOMPARE(f.dialogs.single().title, QString("Edit"));
        QCOMPARE(f.dialogs.single().text, QString("Name cannot be empty"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(app.ws->roster->char_model()->row(0), QStringList({"Kung Fu Man", "stages/dojo.def", "1", "kfm"}));

        confirm_edit(dialog, "  Boss ", " stages/x.def ", " 3 ");
        QVERIFY(!dialog->isVisible());
        // All three fields lose the spaces around them. Row 1 was selected too and stays as it
        // was.
        QCOMPARE(app.ws->roster->char_model()->row(0), QStringList({"Boss", "stages/x.def", "3", "kfm"}));
        QCOMPARE(app.ws->roster->char_model()->row(1), QStringList({"Lina", "random", "1", "chars/lina/lina.def"}));
        // The given name is stored under the path, which the dialog shows read-only, so renaming a
        // row does not move its key.
        QCOMPARE(app.ws->char_name_overrides.value("kfm"), QString("Boss"));
        QVERIFY(settings_text(f).contains("kfm = Boss"));
        QCOMPARE(app.ws->char_choices_model->stringList(), QStringList({"Boss", "Lina"}));
        // The lookup follows the new name at once and still returns the text from the roster.
        QCOMPARE(app.ws->resolve_char_path("Boss"), QString("kfm"));

        // Cancel changes nothing; Edit without a selection opens nothing.
        f.find<QTreeView>("stage_tree")->selectionModel()->clearSelection();
        f.find<taviro::RosterPage>("page_Stages")->edit_stage();
        QVERIFY(!open_dialog(f));
        select_rows(f.find<QTreeView>("stage_tree"), {0});
        f.find<taviro::RosterPage>("page_Stages")->edit_stage();
        QVERIFY(open_dialog(f));
        // A stage row has only a name and a path, so its dialog has no stage field.
        QVERIFY(!open_dialog(f)->findChild<QLineEdit*>("edit_stage"));
        QTest::mouseClick(open_dialog(f)->findChild<QPushButton*>("edit_cancel"), Qt::LeftButton);
        QVERIFY(!open_dialog(f));
        QCOMPARE(app.ws->roster->stage_model()->row(0), QStringList({"Moonlit Dojo", "stages\\dojo.def"}));
        select_rows(f.find<QTreeView>("stage_tree"), {0});
        f.find<taviro::RosterPage>("page_Stages")->edit_stage();
        confirm_edit(open_dialog(f), "Night Dojo");
        QCOMPARE(app.ws->roster->stage_model()->row(0), QStringList({"Night Dojo", "stages\\dojo.def"}));
        // The row keeps its backslash, but the name is stored under the path with forward slashes.
        QCOMPARE(app.ws->stage_name_overrides.value("stages/dojo.def"), QString("Night Dojo"));
        // The only box in the whole test is the warning about the empty name.
        QCOMPARE(f.dialogs.boxes.size(), size_t(1));
    }

    void a_deleted_row_added_again_shows_its_own_name()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        select_rows(f.find<QTreeView>("char_tree"), {1});
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        // "Mine" is stored as a given name for Lina's path. The rest of the test depends on the
        // deletion removing it.
        confirm_edit(open_dialog(f), "Mine", "random", "1");
        QCOMPARE(app.ws->roster->char_model()->cell(1, 0), QString("Mine"));

        select_rows(f.find<QTreeView>("char_tree"), {0, 1});
        f.find<QPushButton>("btn_char_delete")->click();
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 0);
        // If the stored name outlived its row, the character added again below would show "Mine"
        // instead of the "Lina" in its definition file.
        QVERIFY(!app.ws->char_name_overrides.contains("chars/lina/lina.def"));
        QVERIFY(app.ws->char_choices_model->stringList().isEmpty());

        f.dialogs.open_files_answers.push_back({f.engine_dir.file("chars/lina/lina.def")});
        f.find<taviro::RosterPage>("page_Characters")->add_character();
        QCOMPARE(app.ws->roster->char_model()->cell(0, 0), QString("Lina"));

        // Delete with nothing selected still saves.
        QFile::remove(app.settings_file);
        f.find<QTreeView>("stage_tree")->selectionModel()->clearSelection();
        f.find<QPushButton>("btn_stage_delete")->click();
        QVERIFY(QFile::exists(app.settings_file));
        QCOMPARE(app.ws->roster->stage_model()->rowCount(), 1);
    }

    void save_without_an_edit_does_not_touch_the_roster()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        QVERIFY(!app.ws->roster->roster_modified());
        const QString roster = f.engine_dir.file("data/select.def");
        // With a time three days back, even a rewrite with identical bytes would show as a newer
        // file.
        const QDateTime old_time = QDateTime::currentDateTime().addDays(-3);
        QFile file(roster);
        // The file time can be set only while the file is open, and it must be closed again before
        // the program saves.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old_time, QFileDevice::FileModificationTime));
        file.close();
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().text, QString("All changes saved"));
        QCOMPARE(f.engine_dir.read("data/select.def"), ROSTER);
        QCOMPARE(QFileInfo(roster).lastModified(), old_time);
    }

    void save_writes_only_the_edited_lines()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Name, stage and order are confirmed together, and the document turns modified once, so
        // one signal is expected for the edit.
        QSignalSpy modified(app.ws->roster->document(), &taviro::RosterDocument::modified_changed);
        select_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        confirm_edit(open_dialog(f), "Boss", "stages/dojo.def", "2");
        QVERIFY(app.ws->roster->roster_modified());
        QCOMPARE(modified.count(), 1);
        f.dialogs.open_files_answers.push_back({f.engine_dir.file("stages/intro.def")});
        f.find<taviro::RosterPage>("page_Stages")->add_stage();
        select_rows(f.find<QTreeView>("char_tree"), {1});
        f.find<taviro::RosterPage>("page_Characters")->delete_items();
        // Boxes from the steps before are dropped so that single() sees only the report of the
        // save.
        f.dialogs.clear();
        f.find<QPushButton>("btn_save")->click();
        // The save that changes the roster keeps the old one beside it with .bak added, and the
        // report names that file.
        QCOMPARE(f.dialogs.single().text, "All changes saved\nThe previous roster was kept in "
                                              + QDir::toNativeSeparators(f.engine_dir.file("data/select.def.bak")) + ".");
        // The order goes to the end of the existing line, the new stage stands below the last one,
        // and Lina's line is gone. The comment, the blank lines and [Options] are as before.
        QCOMPARE(f.engine_dir.read("data/select.def"),
                 QByteArray("; demo\n[Characters]\nkfm, stages/dojo.def, order=2\n\n[ExtraStages]\nstages\\dojo.def\nstages/intro.def\n\n[Options]\nx = 1\n"));
        QVERIFY(!app.ws->roster->roster_modified());

        // A roster that cannot be read leaves the tables as they are and says why.
        QString error;
        // The path now names a folder, which cannot be read as a file, so loading fails without
        // any change to access rights.
        app.ws->roster->select_def_path = f.engine_dir.mkdir("data/folder.def");
        QVERIFY(!app.ws->roster->load_select_def(&error));
        QVERIFY(error.startsWith(QDir::toNativeSeparators(*app.ws->roster->select_def_path) + ": "));
        // The failed load must not empty the table: the one row left after the deletion is still
        // there.
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 1);
        // Saving to the same path fails as well, and its message names the path too.
        QVERIFY(!app.ws->roster->save_section("Characters", &error));
        QVERIFY(error.contains(QDir::toNativeSeparators(*app.ws->roster->select_def_path)));
    }

    void save_asks_before_creating_a_missing_roster_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void save_asks_before_creating_a_missing_roster()
    {
        QFETCH(bool, create);
        AppFixture f;
        write_engine(f.engine_dir);
        // write_engine() has just created the roster. It is removed before start(), so the program
        // begins without one while the characters are still there to add.
        QFile::remove(f.engine_dir.file("data/select.def"));
        TaviroConfigurator& app = f.start();
        // Nothing added: nothing to ask, and the report says why nothing was written.
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QVERIFY(f.dialogs.single().text.contains(QDir::toNativeSeparators(f.engine_dir.file("data/select.def"))));
        QVERIFY(f.dialogs.single().text != QString("All changes saved"));

        f.dialogs.open_files_answers.push_back({f.engine_dir.file("chars/lina/lina.def")});
        f.find<taviro::RosterPage>("page_Characters")->add_character();
        f.dialogs.clear();
        f.dialogs.question_answers.push_back(create);
        f.find<QPushButton>("btn_save")->click();
        // The question comes first and the report second, whatever the answer.
        QCOMPARE(f.dialogs.boxes.size(), size_t(2));
        QCOMPARE(f.dialogs.boxes[0].kind, QString("question"));
        QCOMPARE(f.dialogs.boxes[1].kind, QString("info"));
        // One comparison covers both runs: "All changes saved" must appear after yes and must not
        // appear after no.
        QCOMPARE(f.dialogs.boxes[1].text == QString("All changes saved"), create);
        QCOMPARE(f.engine_dir.exists("data/select.def"), create);
        if (create)
            QCOMPARE(f.engine_dir.read("data/select.def"),
                     QByteArray("[Characters]") + taviro::NEWLINE + "chars/lina/lina.def, random, order=1" + taviro::NEWLINE
                         + taviro::NEWLINE + "[ExtraStages]" + taviro::NEWLINE);
    }

    void a_roster_changed_by_another_program_is_not_overwritten_unasked()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        select_rows(f.find<QTreeView>("char_tree"), {1});
        f.find<taviro::RosterPage>("page_Characters")->delete_items();
        const QByteArray theirs = ROSTER + "; added in a text editor\n";
        // The file changes after it was loaded and while a deletion is waiting, so both sides now
        // hold something the other lacks.
        f.engine_dir.write("data/select.def", theirs);
        f.dialogs.clear();
        // No answer is queued, so the question counts as declined: the file on disk stays and an
        // error is shown.
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.boxes.size(), size_t(2));
        QCOMPARE(f.dialogs.boxes[0].kind, QString("question"));
        QCOMPARE(f.dialogs.boxes[1].kind, QString("error"));
        QCOMPARE(f.engine_dir.read("data/select.def"), theirs);
        // Answered Yes, the roster shown here replaces it.
        f.dialogs.clear();
        f.dialogs.question_answers.push_back(true);
        // The refused save kept the deletion pending, so the same click asks again. This time the
        // line from the text editor is lost and Lina's line is gone.
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.engine_dir.read("data/select.def"),
                 QByteArray("; demo\n[Characters]\nkfm, stages/dojo.def\n\n[ExtraStages]\nstages\\dojo.def\n\n[Options]\nx = 1\n"));
    }

    void rows_that_are_no_characters_stay_greyed_and_are_no_choices()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        // Only "kfm" is a playable character here. The others are placeholders, the lines of a
        // block, and "ghost", which has no definition file.
        f.engine_dir.write("data/select.def", "[Characters]\nkfm\nempty\n// NO CHAR //\nslot = {\nghost, random\n}\nrandomselect\n");
        TaviroConfigurator& app = f.start();
        QCOMPARE(column(app.ws->roster->char_model(), 0), QStringList({"Kung Fu Man", "empty", "// NO CHAR //", "slot = {", "ghost", "}", "randomselect"}));
        const QString tip = app.ws->roster->char_model()->data(app.ws->roster->char_model()->index(4, 0), Qt::ToolTipRole).toString();
        // A bare name stands for chars/<name>/<name>.def, so the tip for "ghost" names the file
        // that was looked for.
        QCOMPARE(tip, QString("Definition file not found: chars/ghost/ghost.def"));
        // The role is read from column 1 to show that it holds beyond the name column. Rows 1 to 6
        // are all marked, the missing "ghost" included.
        for (int r = 1; r < 7; ++r)
            QVERIFY(!app.ws->roster->char_model()->data(app.ws->roster->char_model()->index(r, 1), taviro::RosterTableModel::NotCharacterRole).toString().isEmpty());
        QCOMPARE(app.ws->char_choices_model->stringList(), QStringList({"Kung Fu Man"}));
        // Deleting one of them removes its own line only.
        select_rows(f.find<QTreeView>("char_tree"), {4});
        f.find<taviro::RosterPage>("page_Characters")->delete_items();
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.engine_dir.read("data/select.def"), QByteArray("[Characters]\nkfm\nempty\n// NO CHAR //\nslot = {\n}\nrandomselect\n"));
    }

    void the_chosen_code_page_is_kept_per_engine_folder()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        QFile gbk(taviro_test::fixture("catalogue/encodings/gbk.def"));
        QVERIFY(gbk.open(QIODevice::ReadOnly));
        const QByteArray bytes = gbk.readAll();
        f.engine_dir.write("data/select.def", bytes);
        TaviroConfigurator& app = f.start();
        auto* box = f.find<QComboBox>("roster_code_page");
        QVERIFY(box && !box->accessibleName().isEmpty());
        box->setCurrentIndex(box->findData(QStringLiteral("GBK")));
        // setCurrentIndex() does not send activated(), which is meant for a choice made by the
        // user, so the test sends it.
        emit box->activated(box->currentIndex());
        QCOMPARE(app.ws->roster->char_model()->cell(1, 3), QString::fromUtf8("格斗家/格斗家.def"));
        QVERIFY(settings_text(f).contains("[RosterCodePages]"));
        // Reading the same bytes in another code page is not an edit, so no save is due.
        QVERIFY(!app.ws->roster->roster_modified());

        // The next run reads the roster in that code page at once.
        f.configurator.reset();
        TaviroConfigurator& again = f.start();
        QCOMPARE(again.ws->roster->char_model()->cell(1, 3), QString::fromUtf8("格斗家/格斗家.def"));
        QCOMPARE(f.find<QComboBox>("roster_code_page")->currentData().toString(), QString("GBK"));
        f.find<QPushButton>("btn_save")->click();
        // Once read in the stored code page, the roster is still unedited and the save leaves
        // every byte.
        QCOMPARE(f.engine_dir.read("data/select.def"), bytes);
    }

    void another_engine_folder_forgets_the_roster()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // The added "/." names the same folder in another spelling, so the roster must stay
        // loaded.
        app.set_base_path(app.ws->base_path + "/.");
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 2);
        QVERIFY(app.ws->roster->select_def_path.has_value());

        TempDir other;
        app.set_base_path(other.path());
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 0);
        QCOMPARE(app.ws->roster->stage_model()->rowCount(), 0);
        // The path is cleared along with the tables; otherwise a later save would still aim at the
        // first folder's roster.
        QVERIFY(!app.ws->roster->select_def_path.has_value());
        QVERIFY(app.ws->char_choices_model->stringList().isEmpty());
        app.ws->roster->char_model()->append_row({"Ryo", "random", "1", "ryo"});
        // With no roster path there is nothing to write to. The call still reports success, and
        // the first folder's file must be unchanged.
        QVERIFY(app.ws->roster->save_section("Characters"));
        QCOMPARE(f.engine_dir.read("data/select.def"), ROSTER);
    }
};

TAVIRO_TEST(RosterPagesTest)
#include "roster_pages_ui_test.moc"
