/*
 * Drives the roster pages through the real window: filtering, moving, dropping, marking
 * duplicates, saving with a backup, the row menu and the character boxes. The tables show a
 * filtered view of the roster models, so a row number in the view and one in the roster differ as
 * soon as a filter is set. Tests therefore select by view row and then compare the paths in the
 * roster model, or the saved bytes, to see which entries were really touched. Tests that send keys
 * to a table for delete or move wait for an active window first, since those need the keyboard
 * focus.
 */
#include "app_fixture.h"

#include "app/typed_text_widgets.h"

#include "catalogue/roster_page.h"

#include "catalogue/roster_table_model.h"
#include "catalogue/roster_tools_ui.h"
#include "catalogue/roster_view_widget.h"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// "kfm" and "chars/kfm/kfm.def" are the same character; a comment belongs to
// Lina; Ryu's file is missing.
const QByteArray ROSTER = "; demo\n"
                          "[Characters]\n"
                          "kfm, stages/dojo.def\n"
                          "; Lina by someone\n"
                          "chars/lina/lina.def\n"
                          "\n"
                          "chars/kfm/kfm.def, random, order=2\n"
                          "ryu\n"
                          "chars/emile/emile.def\n"
                          "\n"
                          "[ExtraStages]\n"
                          "stages/dojo.def\n"
                          "stages/cave.def\n"
                          "\n"
                          "[Options]\n"
                          "x = 1\n";

// Writes files for every entry except ryu. The entry "kfm" is the short spelling of
// chars/kfm/kfm.def, so two rows lead to the same file.
void write_engine(const TempDir& engine)
{
    engine.write("data/select.def", ROSTER);
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/lina/lina.def", "[Info]\nname = Lina\n");
    engine.write("chars/emile/emile.def", QByteArray("[Info]\nname = \xC3\x89mile\n"));
    engine.write("stages/dojo.def", "[Info]\nname = Moonlit Dojo\n");
    engine.write("stages/cave.def", "[Info]\nname = Cave\n");
}

// What the player sees: the rows that pass the filter, in the order of the view. Compare paths(),
// which ignores the filter.
QStringList shown(const QTreeView* tree, int column = 0)
{
    QStringList out;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        out << tree->model()->index(r, column).data().toString();
    return out;
}

// The path is the last column in both the character and the stage table, so counting from the end
// lets one helper serve both.
QStringList paths(const taviro::RosterTableModel* model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->cell(r, model->columnCount() - 1);
    return out;
}

// Takes view rows, not roster rows. The first one also becomes the current row, as a click would
// make it; NoUpdate keeps that step from changing the selection just built.
void select_view_rows(QTreeView* tree, std::initializer_list<int> rows)
{
    tree->selectionModel()->clearSelection();
    for (int r : rows)
        tree->selectionModel()->select(tree->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (rows.size() > 0)
        tree->selectionModel()->setCurrentIndex(tree->model()->index(*rows.begin(), 0), QItemSelectionModel::NoUpdate);
}

// Earlier boxes are dropped first, so that single() afterwards is the box of this Save. The bytes
// come from the disk, not from the model.
QByteArray saved_roster(AppFixture& f)
{
    f.dialogs.clear();
    f.find<QPushButton>("btn_save")->click();
    return f.engine_dir.read("data/select.def");
}

} // namespace

class RosterToolsUiTest : public QObject {
    Q_OBJECT
private slots:
    void typing_narrows_the_tables_ignoring_case_and_accents()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Watches the filtered model through the whole test and reports a failure when its signals
        // and row counts do not agree while the filter changes.
        QAbstractItemModelTester tester(f.find<QTreeView>("char_tree")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* box = f.find<QLineEdit>("char_filter");
        QVERIFY(box);
        QCOMPARE(box->placeholderText(), QString("Filter by name or path (Esc clears)"));
        QTest::keyClicks(box, "EMI");
        QCOMPARE(shown(f.find<QTreeView>("char_tree")), QStringList({QString::fromUtf8("Émile")}));
        // A clear button stands over the text, and clears it.
        QVERIFY(box->isClearButtonEnabled());
        // Qt builds the clear button as a tool button inside the line edit, which is the only way
        // to reach it for a real click.
        auto* clear = box->findChild<QToolButton*>();
        QVERIFY(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_COMPARE(box->text(), QString()); // Qt clears on its next turn
        // Neither name contains "kfm", so both rows can only be found through the path column.
        box->setText("kfm");
        QCOMPARE(shown(f.find<QTreeView>("char_tree")), QStringList({"Kung Fu Man", "Kung Fu Man"})); // by path
        // "dojo" occurs in the stage column of the first kfm entry and in no character name or
        // path, so the table must be empty.
        box->setText("dojo");
        QCOMPARE(shown(f.find<QTreeView>("char_tree")), QStringList()); // the Stage column is not searched
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        QCOMPARE(f.find<QTreeView>("char_tree")->model()->rowCount(), 5);

        // Escape in the table clears it too; the stage and screenpack tables have their own.
        box->setText("lina");
        // The key goes to the table this time, not to the box, and the box must still be cleared.
        QTest::keyClick(f.find<QTreeView>("char_tree"), Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        auto* stages = f.find<QLineEdit>("stage_filter");
        stages->setText("CAVE");
        QCOMPARE(shown(f.find<QTreeView>("stage_tree")), QStringList({"Cave"}));
        QVERIFY(f.find<QLineEdit>("sp_filter"));
    }

    void actions_work_on_the_selected_visible_rows_only()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        f.window->show();
        app.switch_tab("Characters");
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* box = f.find<QLineEdit>("char_filter");
        // Lina is selected, then hidden by the filter: she is not deleted.
        select_view_rows(f.find<QTreeView>("char_tree"), {1});
        box->setText("kung");
        f.find<QTreeView>("char_tree")->selectAll();
        // The filter leaves roster rows 0 and 2 as view rows 0 and 1. The result has to be mapped
        // back, or Lina in roster row 1 would be deleted in place of the second kfm.
        QCOMPARE(taviro::selected_source_rows(f.find<QTreeView>("char_tree")), std::vector<int>({0, 2}));
        f.find<QTreeView>("char_tree")->setFocus();
        QTest::keyClick(f.find<QTreeView>("char_tree"), Qt::Key_Delete);
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"chars/lina/lina.def", "ryu", "chars/emile/emile.def"}));
        // The filter "kung" is still set and both rows that matched it are gone, so the table is
        // empty although the roster has three rows.
        QCOMPARE(f.find<QTreeView>("char_tree")->model()->rowCount(), 0);

        // Edit takes the visible row it is given, not the row at that place in the file.
        box->setText("emile");
        // Emile is view row 0 but roster row 2 by now. Without the mapping the dialog would open
        // for Lina.
        select_view_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        QDialog* dialog = nullptr;
        for (auto* d : f.window->findChildren<QDialog*>("edit_dialog"))
            if (d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>("edit_path")->text(), QString("chars/emile/emile.def"));
        dialog->reject();
    }

    void moving_rows_saves_the_new_order_and_nothing_else()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // This one watches the roster model itself, so a move that announces its rows wrongly
        // fails here even if the final order is right.
        QAbstractItemModelTester tester(app.ws->roster->char_model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Alt+Down moves Lina (and her comment) below the second kfm line.
        f.window->show();
        app.switch_tab("Characters");
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        select_view_rows(f.find<QTreeView>("char_tree"), {1});
        f.find<QTreeView>("char_tree")->setFocus();
        QTest::keyClick(f.find<QTreeView>("char_tree"), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"kfm", "chars/kfm/kfm.def", "chars/lina/lina.def", "ryu", "chars/emile/emile.def"}));
        QCOMPARE(taviro::selected_source_rows(f.find<QTreeView>("char_tree")), std::vector<int>({2})); // the selection follows
        // The order value 2 came along with the second kfm entry, so whole rows moved and not just
        // their paths.
        QCOMPARE(app.ws->roster->char_model()->cell(1, 2), QString("2"));
        // The choices follow the table's order.
        QCOMPARE(app.ws->char_choices_model->stringList(),
                 QStringList({"Kung Fu Man", "Kung Fu Man  (kfm.def)", "Lina", QString::fromUtf8("Émile")}));

        // Move Up on a stage.
        select_view_rows(f.find<QTreeView>("stage_tree"), {1});
        f.find<QPushButton>("btn_stage_up")->click();
        QCOMPARE(paths(app.ws->roster->stage_model()), QStringList({"stages/cave.def", "stages/dojo.def"}));
        QCOMPARE(f.find<QPushButton>("btn_char_up")->text(), QString("Move Up"));

        // Lina's comment stays directly above her line. The blank line that used to follow her is
        // no part of the entry and remains after the second character, now the chars/kfm line. The
        // [Options] section is untouched.
        const QByteArray expected = "; demo\n"
                                    "[Characters]\n"
                                    "kfm, stages/dojo.def\n"
                                    "chars/kfm/kfm.def, random, order=2\n"
                                    "\n"
                                    "; Lina by someone\n"
                                    "chars/lina/lina.def\n"
                                    "ryu\n"
                                    "chars/emile/emile.def\n"
                                    "\n"
                                    "[ExtraStages]\n"
                                    "stages/cave.def\n"
                                    "stages/dojo.def\n"
                                    "\n"
                                    "[Options]\n"
                                    "x = 1\n";
        QCOMPARE(saved_roster(f), expected);
        // Read back, the tables show the file's order.
        app.load_all(true);
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"kfm", "chars/kfm/kfm.def", "chars/lina/lina.def", "ryu", "chars/emile/emile.def"}));
    }

    void moving_filtered_rows_leaves_hidden_rows_in_place()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // "chars/" hides "kfm" and "ryu", roster rows 0 and 3. The three visible rows stand at
        // roster places 1, 2 and 4, and only those places may be filled anew.
        f.find<QLineEdit>("char_filter")->setText("chars/");
        QCOMPARE(shown(f.find<QTreeView>("char_tree"), 3), QStringList({"chars/lina/lina.def", "chars/kfm/kfm.def", "chars/emile/emile.def"}));
        // Emile goes above the visible row above her; ryu (hidden) stays fourth.
        select_view_rows(f.find<QTreeView>("char_tree"), {2});
        f.find<QPushButton>("btn_char_up")->click();
        // The visible order becomes Lina, Emile, chars/kfm, spread over places 1, 2 and 4. Emile
        // thus jumps over the hidden ryu in a single step.
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"kfm", "chars/lina/lina.def", "chars/emile/emile.def", "ryu", "chars/kfm/kfm.def"}));
        // The last visible row dropped before the first one.
        auto* view = static_cast<taviro::RosterTableView*>(f.find<QTreeView>("char_tree"));
        select_view_rows(f.find<QTreeView>("char_tree"), {2});
        // Emits the signal a finished drop sends, without a real drag. The 0 is a view row:
        // chars/kfm goes to the first visible place, which is roster row 1, below the hidden
        // "kfm".
        emit view->rows_dropped(0);
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"kfm", "chars/kfm/kfm.def", "chars/lina/lina.def", "ryu", "chars/emile/emile.def"}));
        QCOMPARE(shown(f.find<QTreeView>("char_tree"), 3), QStringList({"chars/kfm/kfm.def", "chars/lina/lina.def", "chars/emile/emile.def"}));
    }

    void a_drop_goes_before_the_row_under_the_pointers_upper_half()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Makes the table tall enough that there is empty space below its five rows for the last
        // check.
        f.window->resize(1280, 850);
        f.window->show();
        app.switch_tab("Characters");
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* view = static_cast<taviro::RosterTableView*>(f.find<QTreeView>("char_tree"));
        const QRect second = view->visualRect(view->model()->index(1, 0));
        // A quarter of the height above or below the middle lands clearly inside one half of the
        // row. The upper half means "before row 1", the lower half "before row 2".
        QCOMPARE(view->drop_row_at(second.center() - QPoint(0, second.height() / 4)), 1);
        QCOMPARE(view->drop_row_at(second.center() + QPoint(0, second.height() / 4)), 2);
        // Below the rows the answer is the row count, 5, which as a "before" place means the end.
        QCOMPARE(view->drop_row_at(QPoint(5, view->viewport()->height() - 2)), 5); // below the last row
        // The dragged rows come from the model's flags.
        QVERIFY(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsDragEnabled);
    }

    void duplicates_are_marked_and_selected_for_one_delete()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        using Model = taviro::RosterTableModel;
        // The role holds the roster row of the other copy, or -1 when there is none. The short
        // "kfm" and the full path are matched by the file they lead to, not by their text.
        QCOMPARE(app.ws->roster->char_model()->index(0, 0).data(Model::DuplicateOfRole).toInt(), 2);
        QCOMPARE(app.ws->roster->char_model()->index(2, 0).data(Model::DuplicateOfRole).toInt(), 0);
        QCOMPARE(app.ws->roster->char_model()->index(1, 0).data(Model::DuplicateOfRole).toInt(), -1);
        QCOMPARE(app.ws->roster->char_model()->index(3, 0).data(Model::DuplicateOfRole).toInt(), -1); // missing files are no copies
        const QString tip = app.ws->roster->char_model()->index(2, 0).data(Qt::ToolTipRole).toString();
        // The tooltip counts rows from 1 as the player does, so roster row 0 is "row 1".
        QVERIFY2(tip.contains("Same definition file as row 1: Kung Fu Man (kfm)"), qPrintable(tip));

        auto* select = f.find<QPushButton>("btn_char_dups");
        QVERIFY(select->isEnabled());
        QVERIFY(!f.find<QPushButton>("btn_stage_dups")->isEnabled());
        select->click();
        // Only the later copy is selected. A delete straight afterwards leaves the first one in
        // the roster.
        QCOMPARE(taviro::selected_source_rows(f.find<QTreeView>("char_tree")), std::vector<int>({2}));
        f.find<taviro::RosterPage>("page_Characters")->delete_items();
        QCOMPARE(paths(app.ws->roster->char_model()), QStringList({"kfm", "chars/lina/lina.def", "ryu", "chars/emile/emile.def"}));
        // The marks are worked out again after a delete: the remaining kfm no longer has a
        // partner, and with no duplicates left the button goes grey.
        QCOMPARE(app.ws->roster->char_model()->index(0, 0).data(Model::DuplicateOfRole).toInt(), -1);
        QVERIFY(!select->isEnabled());
        // A copy added later is marked at once.
        app.ws->roster->char_model()->append_row({"Again", "random", "1", "chars/lina/lina.def"});
        // The new row 4 names Lina by her place after the delete, row 1.
        QCOMPARE(app.ws->roster->char_model()->index(4, 0).data(Model::DuplicateOfRole).toInt(), 1);
        QVERIFY(select->isEnabled());
    }

    void save_keeps_a_backup_once_per_run_and_only_when_it_rewrites()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // A Save without a roster edit writes no roster and no backup.
        saved_roster(f);
        QCOMPARE(f.dialogs.single().text, QString("All changes saved"));
        QVERIFY(!f.engine_dir.exists("data/select.def.bak"));

        // Written only after the first Save was shown to make no backup, so this older file can be
        // gone later only because the next Save replaced it.
        f.engine_dir.write("data/select.def.bak", "an older backup\n");
        select_view_rows(f.find<QTreeView>("stage_tree"), {1});
        f.find<taviro::RosterPage>("page_Stages")->delete_items();
        saved_roster(f);
        const QString backup = QDir::toNativeSeparators(f.engine_dir.file("data/select.def.bak"));
        QCOMPARE(f.dialogs.single().text, "All changes saved\nThe previous roster was kept in " + backup + ".");
        // The backup holds the roster as it was on disk before this Save, with both stages still
        // in it.
        QCOMPARE(f.engine_dir.read("data/select.def.bak"), ROSTER);

        // The next rewrite in the same run keeps that backup and says nothing of it.
        select_view_rows(f.find<QTreeView>("stage_tree"), {0});
        f.find<taviro::RosterPage>("page_Stages")->delete_items();
        saved_roster(f);
        QCOMPARE(f.dialogs.single().text, QString("All changes saved"));
        // The second rewrite must not replace the backup, or it would hold the roster after the
        // first delete and the state from before this run would be lost.
        QCOMPARE(f.engine_dir.read("data/select.def.bak"), ROSTER);
        // With both stages deleted, the section's header and the blank line after it stay.
        QVERIFY(f.engine_dir.read("data/select.def").contains("[ExtraStages]\n\n[Options]"));
    }

    void a_backup_that_fails_keeps_the_roster_unwritten()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // A folder in the backup's place makes keeping the backup fail, while the roster itself
        // could still be written.
        f.engine_dir.mkdir("data/select.def.bak");
        select_view_rows(f.find<QTreeView>("stage_tree"), {1});
        f.find<taviro::RosterPage>("page_Stages")->delete_items();
        saved_roster(f);
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QVERIFY2(box.text.startsWith("The roster was not saved: no backup of it could be kept"), qPrintable(box.text));
        QCOMPARE(f.engine_dir.read("data/select.def"), ROSTER);
        // The roster still counts as modified, so the deletion is not forgotten and a later Save
        // can try again.
        QVERIFY(app.ws->roster->roster_modified());
    }

    void the_row_menu_opens_the_file_its_folder_and_copies_the_path()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        f.find<QLineEdit>("char_filter")->setText("lina");
        // The row is a view row: with the filter set, 0 is Lina, although she is row 1 in the
        // roster. The test triggers the actions directly and never shows the menu, and it has to
        // delete each menu it gets.
        QMenu* menu = taviro::roster_row_menu(app.page_context(), f.find<QTreeView>("char_tree"), 0);
        QVERIFY(menu);
        const QString file = QDir::cleanPath(f.engine_dir.file("chars/lina/lina.def"));
        menu->findChild<QAction*>("act_open_def")->trigger();
        menu->findChild<QAction*>("act_open_folder")->trigger();
        menu->findChild<QAction*>("act_copy_path")->trigger();
        // The file comes first and then its folder, in the order the actions were triggered.
        // Copying opens nothing.
        QCOMPARE(f.dialogs.opened_urls, QStringList({QUrl::fromLocalFile(file).toString(),
                                                     QUrl::fromLocalFile(QFileInfo(file).absolutePath()).toString()}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(file));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        delete menu;

        // A missing file can only be copied as written; a failed open says so.
        f.find<QLineEdit>("char_filter")->clear();
        // View row 3 without a filter is ryu. With no file to open, both open actions are greyed,
        // and copying gives the text of the entry itself.
        menu = taviro::roster_row_menu(app.page_context(), f.find<QTreeView>("char_tree"), 3);
        QVERIFY(!menu->findChild<QAction*>("act_open_def")->isEnabled());
        QVERIFY(!menu->findChild<QAction*>("act_open_folder")->isEnabled());
        menu->findChild<QAction*>("act_copy_path")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("ryu"));
        delete menu;
        // Makes the next attempt to open a link fail, so the action has to report it in a warning.
        f.dialogs.open_url_answer = false;
        menu = taviro::roster_row_menu(app.page_context(), f.find<QTreeView>("stage_tree"), 0);
        menu->findChild<QAction*>("act_open_def")->trigger();
        QCOMPARE(f.dialogs.single().kind, QString("warning"));
        QVERIFY(f.dialogs.single().text.startsWith("Could not open "));
        delete menu;
        // A row past the end gives no menu at all, so callers have to check for null before they
        // show it.
        QVERIFY(!taviro::roster_row_menu(app.page_context(), f.find<QTreeView>("char_tree"), 99));
    }

    void character_boxes_offer_names_containing_the_typed_text()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        app.switch_tab("Quick Versus");
        QList<QComboBox*> boxes;
        for (QComboBox* box : f.window->findChildren<QComboBox*>())
            if (box->model() == app.ws->char_choices_model)
                boxes << box;
        QCOMPARE(boxes.size(), 28);
        for (QComboBox* box : boxes) {
            QCompleter* completer = taviro::entry_popup(box);
            QVERIFY(completer);
            // Three settings work together: a match anywhere in the name, without regard to letter
            // case, offered in a popup. Completion in place could not do this, since it can only
            // continue what was typed from its start.
            QCOMPARE(completer->filterMode(), Qt::MatchContains);
            QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
            QCOMPARE(completer->completionMode(), QCompleter::PopupCompletion);
        }
        QComboBox* box = boxes.first();
        box->lineEdit()->setFocus();
        box->setEditText(QString());
        // "FU" is neither the start of a name nor in the right letter case, so it finds something
        // only if both settings above take effect.
        QTest::keyClicks(box->lineEdit(), "FU");
        QCOMPARE(box->currentText(), QString("FU")); // never completed in place
        auto* completer = box->findChild<QCompleter*>("entry_popup");
        QStringList offered;
        // completionModel() holds just the matches for the typed text, not the full list of
        // choices.
        for (int r = 0; r < completer->completionModel()->rowCount(); ++r)
            offered << completer->completionModel()->index(r, 0).data().toString();
        QCOMPARE(offered, QStringList({"Kung Fu Man", "Kung Fu Man  (kfm.def)"}));
    }
};

TAVIRO_TEST(RosterToolsUiTest)
#include "roster_tools_ui_test.moc"
