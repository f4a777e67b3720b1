// The keyboard: Escape closes the program's own windows, Enter presses the
// focused button, Delete removes the selected table rows, Ctrl+S saves,
// Ctrl+Tab walks the pages, and a second click on the preview brings its
// enlarged window forward instead of opening another.
#include "app_fixture.h"

#include "catalogue/roster_page.h"

#include "catalogue/roster_table_model.h"
#include "common/row_table_model.h"
#include "screenpacks/preview_widget.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// Writes a small engine folder: three characters, two extra stages and two screenpacks. Tests call
// it before f.start(), so the program finds the files when it starts.
void write_engine(const TempDir& engine)
{
    // The tests name these entries by path, and ctrl_s_saves also needs kfm in the first row, so
    // changing names or order here means changing them there.
    engine.write("data/select.def", "[Characters]\nkfm\nlina\nryo\n\n[ExtraStages]\nstages/a.def\nstages/b.def\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = KFM\n");
    engine.write("chars/lina/lina.def", "[Info]\nname = Lina\n");
    engine.write("chars/ryo/ryo.def", "[Info]\nname = Ryo\n");
    engine.write("stages/a.def", "[Info]\nname = A\n");
    engine.write("stages/b.def", "[Info]\nname = B\n");
    engine.write("data/sp1/system.def", "[Info]\n");
    engine.write("data/sp2/system.def", "[Info]\n");
    // Only sp1 gets a preview picture, so the tests that click the preview select sp1 first.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(engine.file("data/sp1/preview.png"), "PNG");
}

// Shows the main window and makes it the active one, so window shortcuts fire.
void activate(AppFixture& f)
{
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

// Hidden widgets are left out, so a window that was closed but still exists as a child does not
// count as open.
QList<QWidget*> open_windows(AppFixture& f, const QString& name)
{
    QList<QWidget*> out;
    for (QWidget* w : f.window->findChildren<QWidget*>(name))
        if (w->isVisible())
            out << w;
    return out;
}

QStringList paths_of(const QTreeView* tree)
{
    // The path is read from the last column, which lets one helper serve the character, stage and
    // screenpack tables whatever their other columns are.
    const int path_column = tree->model()->columnCount() - 1;
    QStringList paths;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        paths << tree->model()->index(r, path_column).data().toString();
    return paths;
}

// Makes the screenpack at `path` the current one (the search order is the file system's).
void select_screenpack(AppFixture& f, const QString& path)
{
    auto* table = f.find<QTreeView>("sp_tree");
    // An unknown path gives -1, which the check below catches before it is used as a row.
    const int row = paths_of(table).indexOf(path);
    QVERIFY(row >= 0);
    table->setCurrentIndex(table->model()->index(row, 0));
}

// Replaces the old selection with exactly these rows. The Rows flag extends each one from column 0
// to the whole row.
void select_rows(QTreeView* tree, std::initializer_list<int> rows)
{
    tree->selectionModel()->clearSelection();
    for (int r : rows)
        tree->selectionModel()->select(tree->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

// The tests share no state: one that runs the program makes its own AppFixture, writes the engine
// folder into it and then starts it, so a deletion or save in one test cannot show up in another.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void escape_closes_guide_and_enlarged_preview()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);

        QWidget* guide = app._guide(QStringLiteral("Guide"), QStringLiteral("text"));
        QApplication::setActiveWindow(guide);
        QVERIFY(QTest::qWaitForWindowActive(guide));
        // The key goes to the widget holding the focus, as a real key press would, or to the guide
        // itself when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : guide, Qt::Key_Escape);
        // Retries for a while, since the window may need a turn of the event loop to go away.
        QTRY_VERIFY(open_windows(f, "guide_window").isEmpty());

        app.switch_tab("ScreenPacks");
        select_screenpack(f, "data/sp1/system.def");
        QTest::mouseClick(f.find<taviro::PreviewCanvas>("sp_canvas"), Qt::LeftButton);
        QCOMPARE(open_windows(f, "sp_preview_window").size(), 1);
        QWidget* preview = open_windows(f, "sp_preview_window").first();
        QApplication::setActiveWindow(preview);
        QVERIFY(QTest::qWaitForWindowActive(preview));
        QTest::keyClick(preview, Qt::Key_Escape);
        QTRY_VERIFY(open_windows(f, "sp_preview_window").isEmpty());
        QVERIFY(f.window->isVisible()); // Escape in the main window closes nothing
    }

    void clicking_the_preview_again_raises_the_open_window()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);
        app.switch_tab("ScreenPacks");
        select_screenpack(f, "data/sp1/system.def");
        auto* canvas = f.find<taviro::PreviewCanvas>("sp_canvas");
        QTest::mouseClick(canvas, Qt::LeftButton);
        QCOMPARE(open_windows(f, "sp_preview_window").size(), 1);
        QWidget* first = open_windows(f, "sp_preview_window").first();
        // Puts the main window back in front. Otherwise the enlarged window could still be the
        // active one, and the last check would pass without the second click raising anything.
        QApplication::setActiveWindow(f.window.get());
        QTest::mouseClick(canvas, Qt::LeftButton);
        // Compares pointers, so this proves both that one window is open and that it is the same
        // one as before.
        QCOMPARE(open_windows(f, "sp_preview_window"), QList<QWidget*>{first});
        // The window system may take a moment to change the active window, hence the retry.
        QTRY_COMPARE(QApplication::activeWindow(), first);
        QVERIFY(f.dialogs.boxes.empty());
    }

    void enter_presses_the_focused_button()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);
        auto* load_all = f.find<QPushButton>("btn_load_all");
        load_all->setFocus();
        QTest::keyClick(load_all, Qt::Key_Return);
        QCOMPARE(f.dialogs.single().text, QString("Data loaded successfully."));
        // Drops the box from the first press, so the check at the end sees only what the second
        // press causes.
        f.dialogs.clear();
        auto* nav = f.find<QPushButton>("nav_Stages");
        nav->setFocus();
        // The keypad key is a different key code from Return, so each of the two is tried once.
        QTest::keyClick(nav, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(app.current_tab(), QString("Stages"));
        QVERIFY(f.dialogs.boxes.empty()); // one press, not two
    }

    void delete_key_removes_the_selected_rows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("deleted"); // by the Path column
        QTest::addColumn<QStringList>("left");
        // Two rows that are not neighbours in the roster file go at once. If kfm is row 0 and ryo
        // row 2, removing row 0 first moves ryo to row 1, so this case fails when rows are deleted
        // by outdated numbers.
        QTest::newRow("characters") << "Characters" << "char_tree" << QStringList{"kfm", "ryo"} << QStringList{"lina"};
        QTest::newRow("stages") << "Stages" << "stage_tree" << QStringList{"stages/b.def"} << QStringList{"stages/a.def"};
        QTest::newRow("screenpacks") << "ScreenPacks" << "sp_tree" << QStringList{"data/sp1/system.def"}
                                     << QStringList{"data/sp2/system.def"};
    }
    void delete_key_removes_the_selected_rows()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, left);
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);
        app.switch_tab(page);
        auto* tree = f.find<QTreeView>(table);
        // Rows are looked up by path, because the order of the screenpacks depends on the file
        // system.
        const QStringList before = paths_of(tree);
        // The current row is set before the others are selected, since setting it can replace the
        // selection. The loop then adds each row to what is already there.
        tree->setCurrentIndex(tree->model()->index(int(before.indexOf(deleted.first())), 0));
        for (const QString& path : deleted)
            tree->selectionModel()->select(tree->model()->index(int(before.indexOf(path)), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        tree->setFocus();
        // Forgets boxes shown earlier, so the check below concerns the Delete key alone.
        f.dialogs.clear();
        QTest::keyClick(tree, Qt::Key_Delete);
        QVERIFY(f.dialogs.boxes.empty()); // no confirmation
        QCOMPARE(paths_of(tree), left);
    }

    void ctrl_s_saves()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);
        auto* table = f.find<QTreeView>("char_tree");
        select_rows(table, {0});
        // Removes kfm from the table, which gives Ctrl+S a change to write.
        f.find<taviro::RosterPage>("page_Characters")->delete_items();
        table->setFocus();
        // Sent to the table and not to the window, to show that the shortcut also works while a
        // table has the focus.
        QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
        // The first rewrite of the roster in a run also names its backup.
        QVERIFY(f.dialogs.single().text.startsWith("All changes saved\nThe previous roster was kept in "));
        // Reads the file back, so the test does not rely on the message alone.
        QVERIFY(!f.engine_dir.read("data/select.def").contains("kfm"));
    }

    void ctrl_tab_walks_the_pages_both_ways()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        auto& app = f.start();
        activate(f);
        QCOMPARE(app.current_tab(), QString("Quick Versus"));
        // The keys go to one button outside the pages being walked, so a page switch does not hide
        // the widget that receives them.
        QWidget* focus = f.find<QPushButton>("btn_save");
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(app.current_tab(), QString("Tournament"));
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier); // wraps around
        QCOMPARE(app.current_tab(), QString("Characters"));
        // Qt reports Tab with Shift held as Backtab, so the way back needs this key code. The walk
        // retraces its steps from Characters over Tournament to Quick Versus, wrapping round at
        // the start.
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(app.current_tab(), QString("Tournament"));
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(app.current_tab(), QString("Quick Versus"));
        QVERIFY(f.window->windowTitle().endsWith("[Quick Versus]"));
    }

    void tab_goes_from_the_top_bar_through_the_page_to_the_bottom_bar()
    {
        // Pages built after the first paint (and the Tournament page's
        // widgets, built on its first show) still come before the bottom bar.
        AppFixture f({.load = taviro::StartUpLoad::AfterFirstPaint});
        write_engine(f.engine_dir);
        auto& app = f.start();
        f.window->show();
        // The remaining pages are built only after the first paint, so the focus chain is not
        // complete before this.
        QTRY_VERIFY(app.start_up_complete);
        for (const QString page : {"Characters", "Tournament", "Quick Versus"}) {
            // Comes before the chain is read, because the first show of Tournament adds widgets to
            // it.
            app.switch_tab(page);
            QList<QWidget*> chain;
            // The focus chain is a ring, so the walk ends when it is back at the window.
            for (QWidget* w = f.window->nextInFocusChain(); w != f.window.get(); w = w->nextInFocusChain())
                chain << w;
            const qsizetype save = chain.indexOf(f.find<QWidget>("btn_save"));
            const qsizetype browse = chain.indexOf(f.find<QWidget>("btn_browse"));
            QWidget* shown = app.page(page);
            qsizetype first = -1;
            qsizetype last = -1;
            for (qsizetype i = 0; i < chain.size(); ++i) {
                // Labels and other widgets that take no focus are skipped, since Tab does not stop
                // at them.
                if (shown->isAncestorOf(chain[i]) && chain[i]->focusPolicy() != Qt::NoFocus) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            }
            QVERIFY2(first >= 0, qPrintable(page));
            // The whole page has to lie between the two buttons: with Save at 5, the page from 9
            // to 30 and Browse at 40, both 5 < 9 and 30 < 40 hold. One page widget placed after
            // Browse would raise last and fail the check.
            QVERIFY2(save < first && last < browse, qPrintable(page));
        }
    }
};

TAVIRO_TEST(KeyboardTest)
#include "keyboard_ui_test.moc"
