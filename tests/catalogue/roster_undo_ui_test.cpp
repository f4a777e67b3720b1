/*
 * Drives the whole application through its widgets to check that each roster edit can be undone
 * and redone without changing a byte it should not. Each test writes a roster into a temporary
 * engine folder, starts the app, makes edits with make_edit() and compares three things: the table
 * rows, the document's bytes and the star in the window title. Files have to be written before
 * start(), and the window has to be active before keys are sent. Both tables share one history, so
 * an undo from either page steps back through the edits of both.
 */
#include "app_fixture.h"

#include "catalogue/roster_page.h"
#include "catalogue/roster_tools_ui.h"
#include "i18n/translations.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// Every row of both tables, every cell.
QStringList table_rows(TaviroConfigurator& app)
{
    // Reads the roster's own models and not the views, so a sorted view does not alter the result.
    // Character rows come first, then stage rows, each joined with "|" so that two snapshots
    // compare as plain lists.
    QStringList out;
    for (const taviro::RosterTableModel* model : {app.ws->roster->char_model(), app.ws->roster->stage_model()})
        for (const QStringList& row : model->rows())
            out << row.join(QLatin1Char('|'));
    return out;
}

// Reads one column through the view's model, top to bottom, so the result follows the sorting on
// screen. table_rows() gives the roster's own order instead.
QStringList shown(const QTreeView* tree, int column)
{
    QStringList out;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        out << tree->model()->index(r, column).data().toString();
    return out;
}

void select_view_row(QTreeView* tree, int row)
{
    // Selection and current row are set apart: the first call replaces the selection with the
    // whole row, and NoUpdate lets the second move the current index without touching that
    // selection. The row is counted in the view's order.
    tree->selectionModel()->select(tree->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->selectionModel()->setCurrentIndex(tree->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Hidden dialogs are passed over because a closed one can still be a child of the window under the
// same name. Gives null when none is visible, so callers check before use.
QDialog* open_edit_dialog(AppFixture& f)
{
    for (auto* d : f.window->findChildren<QDialog*>("edit_dialog"))
        if (d->isVisible())
            return d;
    return nullptr;
}

void click_heading(QTreeView* tree, int column)
{
    QHeaderView* header = tree->header();
    // Aims at the middle of the heading, away from the edges where a press would start a resize. A
    // section at x = 100 and 60 wide is clicked at x = 130. The position is in viewport
    // coordinates, which is why the click goes to the header's viewport.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

bool title_marked(AppFixture& f)
{
    return f.window->windowTitle().startsWith(QLatin1Char('*'));
}

// Returns what is on disk after the click, not what the document holds, so callers can compare the
// two.
QByteArray save(AppFixture& f)
{
    f.dialogs.clear();
    f.find<QPushButton>("btn_save")->click();
    return f.engine_dir.read("data/select.def");
}

// One roster edit as the player makes it.
void make_edit(AppFixture& f, const QString& action)
{
    auto* chars = f.find<QTreeView>("char_tree");
    if (action == "delete") {
        select_view_row(chars, 0);
        f.find<QPushButton>("btn_char_delete")->click();
    } else if (action == "delete stage") {
        select_view_row(f.find<QTreeView>("stage_tree"), 0);
        f.find<QPushButton>("btn_stage_delete")->click();
    } else if (action == "add") {
        f.engine_dir.write("chars/new/new.def", "[Info]\nname = Newcomer\n");
        // One answer holds the same path twice, so the add also meets a duplicate pick. It has to
        // be queued before the click that opens the file dialog.
        f.dialogs.open_files_answers.push_back({f.engine_dir.path() + "/chars/new/new.def", f.engine_dir.path() + "/chars/new/new.def"});
        f.find<QPushButton>("btn_char_add")->click();
    } else if (action == "automatic") {
        // The stage file has to be on disk before the click, since it is what the automatic search
        // is meant to find.
        f.engine_dir.write("stages/auto/auto.def", "[Info]\nname = Found\n");
        f.find<QPushButton>("btn_stage_auto")->click();
    } else if (action == "edit") {
        select_view_row(chars, 0);
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        QDialog* dialog = open_edit_dialog(f);
        // A failed QVERIFY returns from make_edit() alone; the calling test carries on with its
        // own checks.
        QVERIFY(dialog);
        // Name, stage and order all change here. The name is held apart from the roster's lines,
        // so it is the other two fields that make the document differ; "rename" below leaves them
        // out for that reason.
        dialog->findChild<QLineEdit*>("edit_name")->setText("Renamed");
        dialog->findChild<QLineEdit*>("edit_stage")->setText("stages/harbor.def");
        dialog->findChild<QLineEdit*>("edit_order")->setText("7");
        dialog->findChild<QPushButton*>("edit_ok")->click();
        QVERIFY(!dialog->isVisible());
    } else if (action == "rename") {
        select_view_row(chars, 0);
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        QDialog* dialog = open_edit_dialog(f);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("edit_name")->setText("Renamed");
        dialog->findChild<QPushButton*>("edit_ok")->click();
    } else if (action == "move") {
        select_view_row(chars, 0);
        f.find<QPushButton>("btn_char_down")->click();
    } else if (action == "drag") {
        select_view_row(chars, 0);
        // rowCount() is one past the last row: with four rows the drop goes to position 4, the end
        // of the list.
        taviro::drop_selected_rows(chars, chars->model()->rowCount());
    } else {
        // Makes a misspelt action in a test's list fail instead of passing as an edit that did
        // nothing.
        QFAIL(qPrintable("unknown action " + action));
    }
}

void show_characters(AppFixture& f, TaviroConfigurator& app)
{
    // Key presses reach shortcuts only in an active window, so the test waits for activation after
    // showing the window and choosing the tab.
    f.window->show();
    app.switch_tab("Characters");
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

} // namespace

class RosterUndoUiTest : public QObject {
    Q_OBJECT
private slots:
    void each_edit_undoes_and_redoes_to_the_same_bytes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("action");
        // Comments, odd spacing, parameters, a lower-case header; and a
        // Windows-1252 file with a byte-order mark and CRLF.
        for (const char* action : {"delete", "delete stage", "add", "automatic", "edit", "move", "drag"})
            QTest::newRow(qPrintable(QStringLiteral("commented: %1").arg(action))) << "commented.def" << action;
        for (const char* action : {"delete", "add", "edit"})
            QTest::newRow(qPrintable(QStringLiteral("cp1252: %1").arg(action))) << "cp1252.def" << action;
    }
    void each_edit_undoes_and_redoes_to_the_same_bytes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, action);
        // Kept as raw bytes, because the last check compares the saved file with it, line endings
        // and encoding included.
        const QByteArray original = read_fixture("catalogue/roster/" + fixture);
        AppFixture f;
        f.engine_dir.write("data/select.def", original);
        f.engine_dir.write("chars/lina/lina.def", "[Info]\nname = Lina\n");
        TaviroConfigurator& app = f.start();
        show_characters(f, app);
        // The testers check the models' signals and indexes through every later change and report
        // a breach as a test failure. Declared after f, they are destroyed before the app that
        // owns the models.
        QAbstractItemModelTester tester(app.ws->roster->char_model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester stage_tester(app.ws->roster->stage_model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList rows_before = table_rows(app);
        const auto names_before = app.ws->char_name_overrides.entries();
        QVERIFY(!f.find<QPushButton>("btn_char_undo")->isEnabled());

        make_edit(f, action);
        const QStringList rows_after = table_rows(app);
        // Taken from the document in memory; nothing has been saved yet, so the file still holds
        // the original.
        const QByteArray bytes_after = app.ws->roster->document()->to_bytes();
        QVERIFY(rows_after != rows_before);
        QVERIFY(bytes_after != original);
        QVERIFY(title_marked(f));
        QVERIFY(f.find<QPushButton>("btn_char_undo")->isEnabled());

        // Ctrl+Z takes it back, names included; Ctrl+Shift+Z makes it again.
        QTest::keyClick(f.find<QTreeView>("char_tree"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(table_rows(app), rows_before);
        QCOMPARE(app.ws->char_name_overrides.entries().size(), names_before.size());
        QVERIFY(!title_marked(f));
        // The keys go to the character table even when the edit was made to a stage, which works
        // because the history is shared.
        QTest::keyClick(f.find<QTreeView>("char_tree"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(table_rows(app), rows_after);
        QCOMPARE(app.ws->roster->document()->to_bytes(), bytes_after);
        QVERIFY(title_marked(f));

        // Saved, then taken back and saved again: the file as it was, byte for byte.
        QCOMPARE(save(f), bytes_after);
        // Saving moves the point the title is measured against. Before the save an undo cleared
        // the star; after it the same undo sets the star, since the document now differs from the
        // file.
        QVERIFY(!title_marked(f));
        f.find<QPushButton>("btn_char_undo")->click();
        QVERIFY(title_marked(f));
        QCOMPARE(table_rows(app), rows_before);
        QCOMPARE(save(f), original);
        QVERIFY(!title_marked(f));
    }

    void undoing_everything_gives_the_file_back()
    {
        const QByteArray original = read_fixture("catalogue/roster/commented.def");
        AppFixture f;
        f.engine_dir.write("data/select.def", original);
        TaviroConfigurator& app = f.start();
        show_characters(f, app);
        const QStringList rows_before = table_rows(app);
        // Row 0 changes hands along the way: "edit" alters kfm and "move" puts it below ryoma, so
        // the later steps act on other rows. Undo has to run in strict reverse for the rows to
        // come back.
        for (const char* action : {"edit", "move", "add", "delete", "automatic", "delete stage", "drag"})
            make_edit(f, action);
        const QByteArray edited = app.ws->roster->document()->to_bytes();
        // A Save in the middle of the history.
        QCOMPARE(save(f), edited);
        // The stage page's button takes back character edits too, and the character page's button
        // redoes them. Looping until the button is disabled avoids fixing the number of steps, and
        // shows that the save did not cut the history short.
        auto* undo = f.find<QPushButton>("btn_stage_undo");
        while (undo->isEnabled())
            undo->click();
        QCOMPARE(table_rows(app), rows_before);
        QVERIFY(title_marked(f));
        QCOMPARE(save(f), original);
        // And forth again to the edited roster.
        auto* redo = f.find<QPushButton>("btn_char_redo");
        while (redo->isEnabled())
            redo->click();
        QCOMPARE(app.ws->roster->document()->to_bytes(), edited);
        QCOMPARE(save(f), edited);
    }

    void the_history_follows_save_and_load_all()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", read_fixture("catalogue/roster/commented.def"));
        TaviroConfigurator& app = f.start();
        show_characters(f, app);
        auto* undo = f.find<QPushButton>("btn_char_undo");
        auto* redo = f.find<QPushButton>("btn_char_redo");
        // The shortcut's native text differs between platforms, so the expected tooltip is built
        // from QKeySequence and not written out.
        QCOMPARE(undo->toolTip(), taviro::t("undo_none", {{"keys", QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)}}));
        make_edit(f, "delete");
        QCOMPARE(undo->toolTip(), taviro::t("undo_tip", {{"action", taviro::t("delete")},
                                                           {"keys", QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)}}));
        QVERIFY(!redo->isEnabled());
        undo->click();
        QVERIFY(redo->isEnabled());
        QVERIFY(!title_marked(f));
        redo->click();
        save(f);
        QVERIFY(!title_marked(f));
        // The saved edit can still be taken back.
        QVERIFY(undo->isEnabled());

        // A rename alone changes no line of the saved roster; an edit does.
        make_edit(f, "rename");
        // The step is recorded and named in the tooltip although the title stays clear: undo
        // covers names, while the star follows the roster's lines.
        QVERIFY(!title_marked(f));
        QCOMPARE(undo->toolTip().contains(taviro::t("edit")), true);
        make_edit(f, "edit");
        QVERIFY(title_marked(f));
        // Both steps set the name "Renamed". The first undo takes back stage and order but leaves
        // the name from the earlier step; the second brings back the old name. Two redos then
        // repeat both, and the second sets the star.
        undo->click();
        QVERIFY(!title_marked(f));
        QCOMPARE(f.find<QTreeView>("char_tree")->model()->index(0, 0).data().toString(), QString("Renamed"));
        undo->click();
        QVERIFY(f.find<QTreeView>("char_tree")->model()->index(0, 0).data().toString() != QString("Renamed"));
        redo->click();
        redo->click();
        QVERIFY(title_marked(f));

        // A line change outside any step ends the history (steps name lines
        // by their place); the roster stays edited.
        app.ws->roster->char_model()->append_row({"Outsider", "random", "1", "chars/out/out.def"});
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QVERIFY(title_marked(f));

        // The roster is still edited, so the answer to the save question has to be waiting before
        // load_all() is called.
        f.dialogs.save_choices.push_back(taviro::SaveChoice::Discard);
        app.load_all(false);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QVERIFY(!title_marked(f));
    }

    void sorting_is_a_view_and_moves_rest_while_sorted()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", read_fixture("catalogue/roster/commented.def"));
        TaviroConfigurator& app = f.start();
        show_characters(f, app);
        auto* tree = f.find<QTreeView>("char_tree");
        auto* up = f.find<QPushButton>("btn_char_up");
        // Column 3 holds the path as the roster writes it, which tells the rows apart whatever
        // names are shown. This is the order in the file.
        const QStringList file_order = shown(tree, 3);
        QCOMPARE(file_order, QStringList({"kfm", "ryoma", "chars\\lina\\lina.def", "aiko"}));

        // Clicks on one heading go round three states: ascending, descending, then the file's
        // order. Each click builds on the one before, so the checks cannot be reordered.
        click_heading(tree, 3);
        QCOMPARE(shown(tree, 3), QStringList({"aiko", "chars\\lina\\lina.def", "kfm", "ryoma"}));
        QVERIFY(!up->isEnabled());
        QCOMPARE(up->toolTip(), taviro::t("move_rests_sorted"));
        click_heading(tree, 3);
        QCOMPARE(shown(tree, 3), QStringList({"ryoma", "kfm", "chars\\lina\\lina.def", "aiko"}));
        QCOMPARE(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);

        // Alt+Down and a drop move nothing while sorted; the file keeps its order.
        select_view_row(tree, 0);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        taviro::drop_selected_rows(tree, 3);
        QVERIFY(!app.ws->roster->roster_modified());

        // Edit (and a double-click) and Delete act on the row shown, not on the file's row there.
        select_view_row(tree, 1);
        // View row 1 is kfm while sorted downwards, but the file's row 1 is ryoma. Finding kfm in
        // the dialog shows that the view row was mapped back to its roster row.
        f.find<taviro::RosterPage>("page_Characters")->edit_character();
        QDialog* dialog = open_edit_dialog(f);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>("edit_path")->text(), QString("kfm"));
        // Closed before the next one opens, because open_edit_dialog() returns the first visible
        // dialog it meets.
        dialog->reject();
        const QRect cell = tree->visualRect(tree->model()->index(2, 0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        dialog = open_edit_dialog(f);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>("edit_path")->text(), QString("chars\\lina\\lina.def"));
        dialog->reject();
        select_view_row(tree, 2);
        f.find<QPushButton>("btn_char_delete")->click();
        // The remaining rows are still in descending order, so deleting did not drop the sorting.
        QCOMPARE(shown(tree, 3), QStringList({"ryoma", "kfm", "aiko"}));

        // The third click gives back the file's order, and the moves work again.
        click_heading(tree, 3);
        QCOMPARE(shown(tree, 3), QStringList({"kfm", "ryoma", "aiko"}));
        // Section -1 is Qt's way of saying that no column is sorted.
        QCOMPARE(tree->header()->sortIndicatorSection(), -1);
        QVERIFY(up->isEnabled());
        QVERIFY(up->toolTip() != taviro::t("move_rests_sorted"));
        // Row 2 is aiko again now that view and file agree; moving it up one place puts it above
        // ryoma.
        select_view_row(tree, 2);
        up->click();
        QCOMPARE(shown(tree, 3), QStringList({"kfm", "aiko", "ryoma"}));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it for the
// Q_OBJECT code to be built.
TAVIRO_TEST(RosterUndoUiTest)
#include "roster_undo_ui_test.moc"
