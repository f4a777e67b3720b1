// The character edit dialog checks Stage and Order as they are typed: what
// the roster line cannot hold is named next to the field and OK rests; a
// stage file that does not exist is marked but may be kept.
#include "app_fixture.h"

#include "catalogue/roster_page.h"
#include "catalogue/roster_table_model.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// Writes an engine folder with one character and one stage. The stage is listed under
// [ExtraStages] as well as used by the character, and both .def files carry names that differ from
// their file stems, so a test can tell a name from a path.
void write_engine(const TempDir& engine)
{
    engine.write("data/select.def", "[Characters]\nchars/kfm/kfm.def, stages/dojo.def\n\n[ExtraStages]\nstages/dojo.def\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n");
}

// Opens the edit dialog on the first character row.
QDialog* edit_first_character(AppFixture& f)
{
    auto* tree = f.find<QTreeView>("char_tree");
    // The Rows flag extends the selection from one cell to the whole row, and it has to be in
    // place before the click, because the button edits what is selected.
    tree->selectionModel()->select(tree->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.find<QPushButton>("btn_char_edit")->click();
    // The search runs only once click() has returned, so the dialog must open without blocking.
    // Hidden dialogs of the same name are skipped; if none is visible the caller gets a null
    // pointer and has to check it.
    for (auto* dialog : f.window->findChildren<QDialog*>(QStringLiteral("edit_dialog")))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The reason shown next to a field, or empty when none shows.
QString reason(QDialog* dialog, const char* name)
{
    // isVisible() is true only while the dialog itself is on screen. Reasons must therefore be
    // read before OK is clicked, as an accepted edit closes the dialog.
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

class EditDialogTest : public QObject {
    Q_OBJECT
private slots:
    void stage_and_order_are_checked_as_typed_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stage_reason"); // a part of the reason shown; empty: none
        QTest::addColumn<bool>("order_refused");
        QTest::newRow("existing stage, order 2") << "stages/dojo.def" << "2" << true << "" << false;
        QTest::newRow("random, no order") << "random" << "" << true << "" << false;
        QTest::newRow("both empty") << "" << "" << true << "" << false;
        QTest::newRow("blanks around") << " stages/dojo.def " << " 3 " << true << "" << false;
        // This is 2^31 - 1, the largest signed 32-bit number, and it is accepted. The last row,
        // 99999999999, goes beyond it and is refused.
        QTest::newRow("large order") << "random" << "2147483647" << true << "" << false;
        // The one row with both a reason and an enabled OK: a missing file is a warning, not a
        // refusal.
        QTest::newRow("missing stage file is marked, kept") << "stages/nowhere.def" << "1" << true << "stages/nowhere.def" << false;
        QTest::newRow("semicolon in stage") << "stages/dojo.def ; x" << "1" << false << "stages/dojo.def ; x" << false;
        QTest::newRow("comma in stage") << "stages/a, b.def" << "1" << false << "stages/a, b.def" << false;
        QTest::newRow("order with letters") << "random" << "abc-5" << false << "" << true;
        QTest::newRow("order 0") << "random" << "0" << false << "" << true;
        QTest::newRow("negative order") << "random" << "-1" << false << "" << true;
        QTest::newRow("leading zero") << "random" << "01" << false << "" << true;
        QTest::newRow("fraction") << "random" << "1.5" << false << "" << true;
        QTest::newRow("beyond the engine's numbers") << "random" << "99999999999" << false << "" << true;
    }
    void stage_and_order_are_checked_as_typed()
    {
        QFETCH(QString, stage);
        QFETCH(QString, order);
        QFETCH(bool, accepted);
        QFETCH(QString, stage_reason);
        QFETCH(bool, order_refused);
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // Taken before the dialog opens, so that a refused edit can be compared with the untouched
        // row.
        const QStringList before = app.ws->roster->char_model()->row(0);
        QDialog* dialog = edit_first_character(f);
        QVERIFY(dialog);
        // setText() emits textChanged but not textEdited, so a check tied to textEdited alone
        // would not run here.
        dialog->findChild<QLineEdit*>("edit_stage")->setText(stage);
        dialog->findChild<QLineEdit*>("edit_order")->setText(order);

        const QString shown = reason(dialog, "edit_stage_reason");
        QVERIFY2(stage_reason.isEmpty() ? shown.isEmpty() : shown.contains(stage_reason), qPrintable(shown));
        QCOMPARE(!reason(dialog, "edit_order_reason").isEmpty(), order_refused);
        auto* ok = dialog->findChild<QPushButton*>("edit_ok");
        QCOMPARE(ok->isEnabled(), accepted);

        // The click is sent in refused cases too. A disabled button ignores it, so the dialog must
        // stay open and the row must stay as it was.
        QTest::mouseClick(ok, Qt::LeftButton);
        // Neither a refusal nor a missing stage file may raise a message box; the label next to
        // the field has to be enough.
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        QCOMPARE(dialog->isVisible(), !accepted);
        const QStringList after = app.ws->roster->char_model()->row(0);
        if (accepted) {
            // An empty field leaves the line without it: the engine's default shows.
            QCOMPARE(after.value(1), stage.trimmed().isEmpty() ? QString("random") : stage.trimmed());
            // Blanks around the value are dropped, so " 3 " reads back as "3", and a cleared order
            // shows as "1".
            QCOMPARE(after.value(2), order.trimmed().isEmpty() ? QString("1") : order.trimmed());
        } else {
            QCOMPARE(after, before);
            QVERIFY(!app.ws->roster->roster_modified());
        }
    }

    void a_stage_picked_from_the_list_is_written_as_its_path()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        QDialog* dialog = edit_first_character(f);
        QVERIFY(dialog);
        auto* box = dialog->findChild<QComboBox*>("edit_stage_box");
        QVERIFY(box);
        // The workspace's stage choices: "random", then every stage by name and path.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(1), QString("Moonlit Dojo  |  stages/dojo.def"));
        // The character already uses stages/dojo.def. Setting another value first makes sure that
        // the path found at the end was written by the pick and was not simply left over.
        dialog->findChild<QLineEdit*>("edit_stage")->setText("random");
        box->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated, which Qt sends only for a choice made by the
        // user, so the test emits it. The box must then hold the bare path instead of the item
        // text with the name in front.
        emit box->activated(1);
        QCOMPARE(box->currentText(), QString("stages/dojo.def"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("edit_ok"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(app.ws->roster->char_model()->cell(0, 1), QString("stages/dojo.def"));
    }

    void the_header_says_what_each_field_changes()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        f.start();
        QDialog* dialog = edit_first_character(f);
        QVERIFY(dialog);
        const QString hint = dialog->findChild<QLabel*>("edit_hint")->text();
        // Stage and Order change the roster file; the old "only the display
        // name" text would say the opposite.
        QVERIFY2(hint.contains("select.def") && hint.contains("Stage") && hint.contains("Order"), qPrintable(hint));
        QVERIFY2(!hint.startsWith("Display name only"), qPrintable(hint));
    }
};

TAVIRO_TEST(EditDialogTest)
#include "edit_dialog_ui_test.moc"
