// Typed text in the editable boxes reaches the engine as typed: entries may
// be offered in a popup, but nothing is completed into the text.
#include "app_fixture.h"

#include "app/typed_text_widgets.h"
#include "versus/player_slot_widget.h"
#include "versus/versus_widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace taviro_test;

namespace {

void write_roster(const TempDir& engine)
{
    // Both character names begin with K and one begins with "Ken", so the short texts typed in the
    // tests are prefixes a completing box would extend.
    engine.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\nchars/kenshiro/kenshiro.def\n\n"
                                    "[ExtraStages]\nstages/dojo.def\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/kenshiro/kenshiro.def", "[Info]\nname = \"Kenshiro\"\n");
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n");
}

// Empties the box and types `text` key by key into the focused box (the
// way completion reaches a user), then leaves the box.
void type_into(QComboBox* box, const QString& text)
{
    QLineEdit* edit = box->lineEdit();
    QVERIFY(edit);
    // The window must already be shown. Key focus goes to the active window only, and completion
    // depends on that focus.
    box->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(box, text);
    // Emitted by hand because focus does not really move. An open popup therefore stays open,
    // which the click test relies on.
    emit edit->editingFinished();
}

// A click as the user makes it: pressed and released on the window at the
// widget's centre, so an open popup sees it first.
void click_in_window(QWidget* widget)
{
    // The native window exists only once the widget's window has been created, so the caller has
    // to show it first.
    QWindow* window = widget->window()->windowHandle();
    QVERIFY(window);
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace

class TypedTextTest : public QObject {
    Q_OBJECT
private slots:
    void typed_text_reaches_the_command_line_unchanged_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("args"); // an option and its value
        QTest::newRow("9 in Time, not 90") << "time_combo" << "9" << QStringList{"-time", "9"};
        QTest::newRow("Ken in P1, not Kenshiro") << "P1_combo" << "Ken" << QStringList{"-p1", "Ken"};
        QTest::newRow("k in P1, not kung Fu Man") << "P1_combo" << "k" << QStringList{"-p1", "k"};
        // Roster names match by exact case: "Kung Fu Man" would be sent as its def path, while the
        // lower-case text is passed on as it stands.
        QTest::newRow("kung fu man keeps its case") << "P1_combo" << "kung fu man" << QStringList{"-p1", "kung fu man"};
        QTest::newRow("Moon in Stage") << "stage_combo" << "Moon" << QStringList{"-s", "Moon"};
        QTest::newRow("1 in Rounds") << "rounds_combo" << "1" << QStringList{"-rounds", "1"};
    }
    void typed_text_reaches_the_command_line_unchanged()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, args);
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        f.window->show();
        app.switch_tab(QStringLiteral("Quick Versus"));
        // Both players are filled first, since START refuses fewer than two characters. The P1
        // rows then overwrite this name with their typed text.
        f.find<taviro::PlayerSlot>("slot_P1")->set_char_var("Kung Fu Man");
        f.find<taviro::PlayerSlot>("slot_P2")->set_char_var("Kenshiro");
        QComboBox* combo = f.find<QComboBox>(box);
        QVERIFY(combo);
        type_into(combo, typed);
        QCOMPARE(combo->currentText(), typed);

        f.find<QPushButton>("btn_start")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        const QStringList launched = read_launches(f.engine())[0].args;
        const qsizetype at = launched.indexOf(args[0]);
        QVERIFY2(at >= 0, qPrintable(launched.join(' ')));
        // Compares the option together with the value right after it, for example -time and 9, and
        // ignores the rest of the command line.
        QCOMPARE(launched.mid(at, 2), args);
    }

    void a_click_beside_an_open_list_lands_where_it_was_made_data()
    {
        QTest::addColumn<bool>("via_time"); // the click goes to Time (and "9" is typed there) before START
        QTest::newRow("Time, then START") << true;
        QTest::newRow("START at once") << false;
    }
    void a_click_beside_an_open_list_lands_where_it_was_made()
    {
        QFETCH(bool, via_time);
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        app.switch_tab(QStringLiteral("Quick Versus"));
        f.find<taviro::PlayerSlot>("slot_P1")->set_char_var("Kung Fu Man");
        QComboBox* p2 = f.find<QComboBox>("P2_combo");
        type_into(p2, "Ken");
        auto* completer = p2->findChild<QCompleter*>("entry_popup");
        QVERIFY(completer);
        // The popup must be open before the click, or the test would not cover a click beside an
        // open list.
        QTRY_VERIFY(completer->popup()->isVisible()); // Kenshiro is offered

        QComboBox* time = f.find<QComboBox>("time_combo");
        if (via_time) {
            click_in_window(time);
            QVERIFY(!completer->popup()->isVisible());
            // A single click has to close the popup and also reach Time. The combo box, not its
            // line edit, is the focus widget because the line edit hands its focus on to it.
            QCOMPARE(QApplication::focusWidget(), time);
            // Selected so that the 9 replaces the default 99 instead of being added to it.
            time->lineEdit()->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), "9");
            QCOMPARE(time->currentText(), QString("9"));
        }
        // When Time was skipped, the P2 popup is still open here, so this one click must both
        // close it and press START.
        click_in_window(f.find<QPushButton>("btn_start"));
        QVERIFY(!completer->popup()->isVisible());
        QCOMPARE(p2->currentText(), QString("Ken"));
        QVERIFY(wait_for_launches(f.engine(), 1));
        const QStringList args = read_launches(f.engine())[0].args;
        QCOMPARE(args.mid(args.indexOf("-p2"), 2), QStringList({"-p2", "Ken"}));
        // The untouched default of 99 in the direct case shows that the click on START changed
        // nothing in Time.
        QCOMPARE(args.mid(args.indexOf("-time"), 2), QStringList({"-time", via_time ? "9" : "99"}));
    }

    void the_popup_offers_entries_and_a_pick_sets_one()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        f.window->show();
        app.switch_tab(QStringLiteral("Tournament"));
        QComboBox* row = f.find<QComboBox>("slot_combo_1");
        type_into(row, "k");
        QCOMPARE(row->currentText(), QString("k"));
        auto* completer = row->findChild<QCompleter*>("entry_popup");
        QVERIFY(completer);
        QCOMPARE(completer->completionCount(), 2); // Kung Fu Man and Kenshiro, letter case ignored
        // Stands for the user choosing an entry in the popup. Only this may replace the typed "k".
        emit completer->activated(QStringLiteral("Kenshiro"));
        QCOMPARE(row->currentText(), QString("Kenshiro"));
    }

    // Work waiting for a box's list or typing popup runs once, when the box
    // makes it (or at once once it exists), whichever way it is made.
    void what_waits_for_a_list_runs_when_the_list_is_made()
    {
        QWidget window;
        QComboBox* box = taviro::versus_ui::combo_box(&window, QStringLiteral("box"), true, 10, {"Kung Fu Man", "Kenshiro"});
        window.show();
        QList<QObject*> lists, popups;
        taviro::when_list_made(box, [&](QAbstractItemView* list) { lists << list; });
        taviro::when_entry_popup_made(box, [&](QCompleter* popup) { popups << popup; });
        // Registered twice on purpose of the count: both callbacks must be kept and run, not just
        // the latest.
        taviro::when_entry_popup_made(box, [&](QCompleter* popup) { popups << popup; });
        QVERIFY(lists.isEmpty());
        QVERIFY(popups.isEmpty());

        box->showPopup();
        box->hidePopup();
        box->showPopup();
        box->hidePopup();
        // Two openings give one call. view() is read only now because asking Qt for it can itself
        // create the list.
        QCOMPARE(lists, QList<QObject*>{box->view()});
        taviro::when_list_made(box, [&](QAbstractItemView* list) { lists << list; });
        // The list already exists, so the callback runs inside the call and the count goes from 1
        // to 2.
        QCOMPARE(lists.size(), 2);

        type_into(box, "k");
        QCompleter* made = taviro::entry_popup(box);
        QVERIFY(made);
        // Both waiting callbacks receive the same completer, the one the box made when the key was
        // typed.
        QCOMPARE(popups, (QList<QObject*>{made, made}));
        taviro::when_entry_popup_made(box, [&](QCompleter* popup) { popups << popup; });
        // Registered after the popup was made, so it runs at once and adds the third entry.
        QCOMPARE(popups.size(), 3);
    }
};

TAVIRO_TEST(TypedTextTest)
#include "typed_text_ui_test.moc"
