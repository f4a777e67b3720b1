/*
 * Drives the installing of characters and stages through the running window. A button click or a
 * made-up drop starts the work, the plan dialog's buttons finish or cancel it, and the checks then
 * read the engine folder, the roster's table models and the recorded message boxes. Results arrive
 * later than the click or drop that causes them, so the tests wait with the QTRY_ macros for a
 * dialog, a box or the end of busy() before looking further. Each test has its own AppFixture and
 * writes its roster before start(), while busy() and progress_threshold are static and shared by
 * the whole process.
 */
#include "app_fixture.h"

#include "../archive/archive_maker.h"
#include "archive/archive_install_ui.h"
#include "catalogue/roster.h"
#include "catalogue/roster_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QTreeWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <clocale>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// One character and one extra stage, so installed rows show up from index 1 on. The [Options] part
// lets the save test see that text outside both lists comes through unchanged.
const QByteArray ROSTER = "[Characters]\nkfm, stages/dojo.def\n\n[ExtraStages]\nstages/dojo.def\n\n[Options]\nx = 1\n";

QDialog* plan_dialog(AppFixture& f)
{
    // A closed dialog can stay a child of the window for a while, so only a visible one counts.
    // Null means none is open yet, which lets QTRY_VERIFY poll this function.
    for (auto* dialog : f.window->findChildren<QDialog*>(QStringLiteral("archive_plan_dialog")))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The plan table's rows as "name | goes to | choices (current)".
QStringList plan_rows(QDialog* dialog)
{
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("archive_plan_table"));
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        // The combo box sits inside the cell's widget, so it is looked up as a child and not cast
        // from the cell widget itself.
        auto* choice = table->cellWidget(r, 4)->findChild<QComboBox*>();
        QStringList choices;
        for (int i = 0; i < choice->count(); ++i)
            choices << choice->itemText(i);
        rows << table->item(r, 0)->text() + " | " + table->item(r, 1)->text() + " | " + choices.join('/') + " (" + choice->currentText() + ")";
    }
    return rows;
}

void choose(QDialog* dialog, int row, const QString& text)
{
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("archive_plan_table"));
    auto* choice = table->cellWidget(row, 4)->findChild<QComboBox*>();
    const int index = choice->findText(text);
    // A failed check here returns from this helper only, which keeps setCurrentIndex from being
    // called with -1.
    QVERIFY(index >= 0);
    choice->setCurrentIndex(index);
    // QComboBox sends activated only when a user picks an item, not on setCurrentIndex, so the
    // signal is sent by hand to act as a real pick.
    emit choice->activated(index);
}

// Reads one column from top to bottom. The tests use column 0 for a character's name, column 3 for
// its path and column 1 for a stage's path.
QStringList column(const taviro::RosterTableModel* model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->cell(r, c);
    return out;
}

// Sends the enter and then the drop, in the order a real drag has. QApplication passes a drop to
// the widget that accepted the enter before it, so a drop alone would reach nobody. Both events
// start out ignored, hence accepted means that a handler took them.
void drop_on(QWidget* target, const QString& file)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class ArchiveInstallUiTest : public QObject {
    Q_OBJECT
private slots:
    // libarchive converts entry names by the C locale, so a UTF-8 one is set before the first
    // archive is made or read.
    void initTestCase() { std::setlocale(LC_CTYPE, "C.UTF-8"); }

    void installed_items_become_unsaved_rows_and_save_writes_only_them()
    {
        AppFixture f;
        // Written with CRLF: new lines take the roster's own line ending on every system.
        f.engine_dir.write("data/select.def", QByteArray(ROSTER).replace("\n", "\r\n"));
        // This folder makes the archive's kfm a clash. The names inside the two files differ, "Old
        // KFM" and "Kung Fu Man", so it is the folder that collides.
        f.engine_dir.write("chars/kfm/kfm.def", char_def("Old KFM"));
        f.engine_dir.write("stages/dojo.def", stage_def("Dojo", "dojo.sff"));
        TempDir downloads;
        // Everything lies under a wrapping "pack" folder, and the stage names its files from that
        // folder: "stages/moon.sff" is pack/stages/moon.sff and ends up as stages/moon.sff in the
        // engine folder.
        const QString archive = downloads.write(
            "pack.zip", make_archive("zip", {file("pack/kfm/kfm.def", char_def("Kung Fu Man")), file("pack/ryu/ryu.def", char_def("Ryu")),
                                             file("pack/stages/moon.def", stage_def("Moon", "stages/moon.sff", "sound/moon.ogg")),
                                             file("pack/stages/moon.sff", "s"), file("pack/sound/moon.ogg", "o")}));
        TaviroConfigurator& app = f.start();
        QVERIFY(!app.ws->roster->roster_modified());

        // The answer is queued before the click that asks for a file.
        f.dialogs.open_file_answers.push_back(archive);
        f.find<QPushButton>("btn_char_install")->click();
        QVERIFY(f.dialogs.last_file_dialog.value(2).contains("*.7z"));
        QTRY_VERIFY(plan_dialog(f));
        QDialog* dialog = plan_dialog(f);
        // The stage comes first although the archive lists it last. The clashing character starts
        // at Skip with a dash for its target, so a plan accepted as it stands leaves the existing
        // folder alone.
        QCOMPARE(plan_rows(dialog), (QStringList{"Moon | " + QDir::toNativeSeparators("stages/moon.def") + " | Install/Skip (Install)",
                                                 "Kung Fu Man | — | Replace/Keep both/Skip (Skip)",
                                                 "Ryu | " + QDir::toNativeSeparators("chars/ryu/") + " | Install/Skip (Install)"}));
        choose(dialog, 1, "Keep both");
        // chars/kfm is taken, so the copy gets the next free name, kfm-2; the definition file
        // inside keeps its own name, kfm.def.
        QCOMPARE(plan_rows(dialog).at(1), "Kung Fu Man | " + QDir::toNativeSeparators("chars/kfm-2/") + " | Replace/Keep both/Skip (Keep both)");
        // Nothing is written before Install.
        QVERIFY(!f.engine_dir.exists("chars/ryu"));
        dialog->findChild<QPushButton*>("btn_archive_install")->click();

        // The report box marks the end of the install, so the files and rows are checked only
        // after it.
        QTRY_COMPARE(f.dialogs.boxes.size(), size_t(1));
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QVERIFY(f.dialogs.single().text.contains("Ryu"));
        QVERIFY(f.engine_dir.exists("chars/kfm-2/kfm.def") && f.engine_dir.exists("chars/ryu/ryu.def"));
        QVERIFY(f.engine_dir.exists("stages/moon.sff") && f.engine_dir.exists("sound/moon.ogg"));
        QCOMPARE(f.engine_dir.read("chars/kfm/kfm.def"), char_def("Old KFM"));

        const auto* chars = app.ws->roster->char_model();
        QCOMPARE(column(chars, 3), (QStringList{"kfm", "chars/kfm-2/kfm.def", "chars/ryu/ryu.def"}));
        // mid(1) leaves out the row that was there before the install.
        QCOMPARE(column(chars, 0).mid(1), (QStringList{"Kung Fu Man", "Ryu"}));
        QCOMPARE(column(app.ws->roster->stage_model(), 1), (QStringList{"stages/dojo.def", "stages/moon.def"}));
        QVERIFY(app.ws->roster->roster_modified());
        QVERIFY(f.window->windowTitle().startsWith('*'));

        // The install is one step: undone, both tables lose its rows; redone, they return.
        app.switch_tab("Characters");
        f.find<QPushButton>("btn_char_undo")->click();
        QCOMPARE(column(chars, 3), QStringList{"kfm"});
        QCOMPARE(column(app.ws->roster->stage_model(), 1), QStringList{"stages/dojo.def"});
        // Undo brings the roster back to its loaded state, so the modified mark has to go as well
        // and not stay set by the earlier change.
        QVERIFY(!app.ws->roster->roster_modified());
        f.find<QPushButton>("btn_char_redo")->click();
        QCOMPARE(column(chars, 3), (QStringList{"kfm", "chars/kfm-2/kfm.def", "chars/ryu/ryu.def"}));
        QCOMPARE(column(app.ws->roster->stage_model(), 1), (QStringList{"stages/dojo.def", "stages/moon.def"}));

        f.dialogs.clear();
        f.find<QPushButton>("btn_save")->click();
        // New characters are written with "random, order=1" and new stages as a bare path, each at
        // the end of its section before the blank line. The whole expected text is turned to CRLF,
        // so a single line with another ending fails the comparison.
        QCOMPARE(f.engine_dir.read("data/select.def"),
                 QByteArray("[Characters]\nkfm, stages/dojo.def\nchars/kfm-2/kfm.def, random, order=1\nchars/ryu/ryu.def, random, order=1\n"
                            "\n[ExtraStages]\nstages/dojo.def\nstages/moon.def\n\n[Options]\nx = 1\n")
                     .replace("\n", "\r\n"));
    }

    void a_dropped_archive_is_planned_and_refusals_are_told()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", ROSTER);
        TempDir downloads;
        // One usable stage together with one entry that climbs out of its folder: the bad entry is
        // listed as refused while the stage can still be planned.
        const QString stage = downloads.write("moon.7z", make_archive("7zip", {file("moon.def", stage_def("Moon", "moon.sff")), file("moon.sff", "s"),
                                                                              file("../../escape.txt", "x")}));
        const QString empty = downloads.write("readme.zip", make_archive("zip", {file("readme.txt", "hello")}));
        TaviroConfigurator& app = f.start();
        QWidget* viewport = f.find<QTreeView>("stage_tree")->viewport();

        // No definition file: told why, nothing written.
        drop_on(viewport, empty);
        QTRY_COMPARE(f.dialogs.boxes.size(), size_t(1));
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().text, QString("The archive holds no character or stage definition file."));

        // A stage: the plan names the refused entry; Cancel writes nothing.
        drop_on(viewport, stage);
        QTRY_VERIFY(plan_dialog(f));
        QDialog* dialog = plan_dialog(f);
        QCOMPARE(plan_rows(dialog), (QStringList{"Moon | " + QDir::toNativeSeparators("stages/moon.def") + " | Install/Skip (Install)"}));
        QVERIFY(dialog->findChild<QWidget*>("archive_refused")->isVisibleTo(dialog));
        auto* refused = dialog->findChild<QTreeWidget*>("archive_refused");
        QCOMPARE(refused->topLevelItemCount(), 1);
        QCOMPARE(refused->topLevelItem(0)->text(0), QString("../../escape.txt"));
        QCOMPARE(refused->topLevelItem(0)->text(1), QString("would leave its folder (“..”)"));
        dialog->findChild<QPushButton*>("btn_archive_cancel")->click();
        // Cancel may take a moment to wind down, so the files are checked once the installer is
        // idle.
        QTRY_VERIFY(!taviro::ArchiveInstaller::busy());
        QVERIFY(!f.engine_dir.exists("stages/moon.def"));
        QCOMPARE(app.ws->roster->stage_model()->rowCount(), 1);
        QVERIFY(!app.ws->roster->roster_modified());
    }

    void a_dropped_folder_is_planned_and_copied_in()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", ROSTER);
        TempDir downloads;
        downloads.write("ryu/ryu.def", char_def("Ryu"));
        downloads.write("ryu/ryu.sff", "s");
        TaviroConfigurator& app = f.start();
        app.switch_tab("Characters");
        QWidget* viewport = f.find<QTreeView>("char_tree")->viewport();

        // The engine folder is never copied into itself.
        drop_on(viewport, f.engine_dir.path());
        QTRY_COMPARE(f.dialogs.boxes.size(), size_t(1));
        QCOMPARE(f.dialogs.single().kind, QString("warning"));
        QCOMPARE(f.dialogs.single().text, QDir::toNativeSeparators(f.engine_dir.path())
                                              + " is the engine folder or holds it; choose the folder of a character or a stage.");
        QVERIFY(!taviro::ArchiveInstaller::busy());
        // Without this the old warning would satisfy the later wait for one box at once, before
        // the install had ended.
        f.dialogs.clear();

        // The character's own folder is dropped, and its name gives the target chars/ryu/.
        drop_on(viewport, downloads.file("ryu"));
        QTRY_VERIFY(plan_dialog(f));
        QDialog* dialog = plan_dialog(f);
        QCOMPARE(dialog->windowTitle(), QString("Install from a folder"));
        QCOMPARE(plan_rows(dialog), (QStringList{"Ryu | " + QDir::toNativeSeparators("chars/ryu/") + " | Install/Skip (Install)"}));
        dialog->findChild<QPushButton*>("btn_archive_install")->click();
        QTRY_COMPARE(f.dialogs.boxes.size(), size_t(1));
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QCOMPARE(f.engine_dir.read("chars/ryu/ryu.sff"), QByteArray("s"));
        // The source file is still there: a folder is copied, not moved.
        QCOMPARE(downloads.read("ryu/ryu.sff"), QByteArray("s"));
        QCOMPARE(column(app.ws->roster->char_model(), 3), (QStringList{"kfm", "chars/ryu/ryu.def"}));
        QVERIFY(app.ws->roster->roster_modified());
    }

    void an_archive_dropped_anywhere_on_the_window_is_planned_too()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", ROSTER);
        TempDir downloads;
        const QString archive = downloads.write("moon.zip", make_archive("zip", {file("moon.def", stage_def("Moon", "moon.sff")), file("moon.sff", "s")}));
        const QString text = downloads.write("notes.txt", "hello");
        TaviroConfigurator& app = f.start();

        // Another file is no install: the window leaves it alone.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(text)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Only the enter is sent, since drop_on would fail on an event that nobody accepts.
        QApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(!enter.isAccepted());

        drop_on(f.window.get(), archive);
        QTRY_VERIFY(plan_dialog(f));
        QDialog* dialog = plan_dialog(f);
        QCOMPARE(dialog->windowTitle(), QString("Install from an archive"));
        QCOMPARE(plan_rows(dialog), (QStringList{"Moon | " + QDir::toNativeSeparators("stages/moon.def") + " | Install/Skip (Install)"}));
        dialog->findChild<QPushButton*>("btn_archive_install")->click();
        QTRY_VERIFY(!taviro::ArchiveInstaller::busy());
        QVERIFY(f.engine_dir.exists("stages/moon.sff"));
        QCOMPARE(column(app.ws->roster->stage_model(), 1), (QStringList{"stages/dojo.def", "stages/moon.def"}));
    }

    void larger_archives_show_progress_while_the_work_runs_off_the_window_thread()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", ROSTER);
        TempDir downloads;
        const QString archive = downloads.write("moon.zip", make_archive("zip", {file("moon.def", stage_def("Moon", "moon.sff")), file("moon.sff", "s")}));
        f.start();
        // The threshold is static and outlives this test, so the old value is kept and put back on
        // the last line.
        const qint64 threshold = taviro::ArchiveInstaller::progress_threshold;
        // With zero even this tiny archive is large enough to show progress.
        taviro::ArchiveInstaller::progress_threshold = 0;
        auto progress = [&f]() -> QProgressDialog* {
            for (auto* p : f.window->findChildren<QProgressDialog*>(QStringLiteral("archive_progress")))
                if (p->isVisible())
                    return p;
            return nullptr;
        };
        f.dialogs.open_file_answers.push_back(archive);
        f.find<QPushButton>("btn_stage_install")->click();
        // The reading has started on its own thread; the window shows its progress.
        QVERIFY(progress());
        QCOMPARE(progress()->labelText(), QString("Reading moon.zip…"));
        QTRY_VERIFY(plan_dialog(f));
        QVERIFY(!progress());
        plan_dialog(f)->findChild<QPushButton*>("btn_archive_install")->click();
        // The install shows progress of its own, again by the time the click returns, with a
        // different label from the reading.
        QVERIFY(progress());
        QCOMPARE(progress()->labelText(), QString("Installing from moon.zip…"));
        QTRY_VERIFY(!taviro::ArchiveInstaller::busy());
        QVERIFY(!progress());
        QVERIFY(f.engine_dir.exists("stages/moon.sff"));
        taviro::ArchiveInstaller::progress_threshold = threshold;
    }
};

TAVIRO_TEST(ArchiveInstallUiTest)
#include "archive_install_ui_test.moc"
