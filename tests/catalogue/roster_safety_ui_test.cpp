// The roster pages keep every byte of the roster whatever the player does:
// refused edits and code pages say why, a roster that appeared is not
// overwritten, other letter cases are named, names follow their files, and
// deleting many rows asks first.
#include "app_fixture.h"

#include "catalogue/roster_page.h"
#include "catalogue/roster_table_model.h"
#include "common/text_codec.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace taviro_test;
using taviro::TaviroConfigurator;

namespace {

// A cp1252 roster: é is the single byte E9, right before a "\" and a ".".
const QByteArray JOSE_ROSTER = "[Characters]\nJos\xE9\\Jos\xE9.def, stages/a.def\nchars/lina/lina.def\n\n[ExtraStages]\nstages/a.def\n";

// Lays out one engine folder: the roster, two characters and one stage. The character file's path
// is written as UTF-8 while the roster spells the same é as the single byte E9, so the entry only
// leads to its file when the roster is decoded as cp1252. Tests that need another roster pass
// their own bytes and keep the same character files.
void write_engine(const TempDir& engine, const QByteArray& roster = JOSE_ROSTER)
{
    engine.write("data/select.def", roster);
    engine.write("chars/Jos\xC3\xA9/Jos\xC3\xA9.def", "[Info]\nname = Jose\n");
    engine.write("chars/lina/lina.def", "[Info]\ndisplayname = Lina\n");
    engine.write("stages/a.def", "[Info]\nname = Arena\n");
}

// Row numbers count the rows of the view's own model. The old selection goes first because each
// Select call adds a row to what is already selected.
void select_rows(QTreeView* tree, const std::vector<int>& rows)
{
    tree->selectionModel()->clearSelection();
    for (int r : rows)
        tree->selectionModel()->select(tree->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Dialogs are looked up by object name among the window's children, and a closed one may still be
// there, so only a visible one counts. Returns null when no edit dialog is open.
QDialog* open_dialog(AppFixture& f)
{
    for (auto* dialog : f.window->findChildren<QDialog*>(QStringLiteral("edit_dialog")))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Fills the three fields and presses OK with a real mouse click rather than click() on a signal,
// so a greyed OK button swallows it and the dialog stays as it was. That is what lets the same
// helper serve edits that are refused and edits that are accepted.
void confirm_edit(QDialog* dialog, const QString& name, const QString& stage, const QString& order)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("edit_name"))->setText(name);
    dialog->findChild<QLineEdit*>(QStringLiteral("edit_stage"))->setText(stage);
    dialog->findChild<QLineEdit*>(QStringLiteral("edit_order"))->setText(order);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("edit_ok")), Qt::LeftButton);
}

// Reads the file from disk on each call, so it shows what the app has really written by then. A
// file that cannot be opened gives an empty string, which contains no name and no section.
QString settings_text(AppFixture& f)
{
    QFile file(f.app().settings_file);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects column 0, the shown name, straight from the roster model, in roster order.
QStringList names(const taviro::RosterTableModel* model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->cell(r, 0);
    return out;
}

} // namespace

// Each test slot starts its own app on its own engine folder, so no roster, settings file or
// dialog answer carries over from one data row to the next.
class RosterSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void an_edit_the_roster_cannot_hold_is_refused_with_the_reason_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("quoted"); // what the reason must name
        QTest::addColumn<QString>("field");  // where the reason shows as it is typed; empty: a box on OK
        // A ";" starts a comment in the roster, so the part after it would not be read back as
        // part of the stage.
        QTest::newRow("comment in the stage") << "stages/b.def ; note" << "1" << "stages/b.def ; note" << "edit_stage_reason";
        QTest::newRow("comma in the stage") << "stages/Street, Night.def" << "1" << "stages/Street, Night.def" << "edit_stage_reason";
        // This reason explains what an order must be instead of quoting the input, so the text
        // looked for is "whole number" and not "5, 6".
        QTest::newRow("comma in the order") << "stages/a.def" << "5, 6" << "whole number" << "edit_order_reason";
        // These characters have no byte in cp1252, the encoding of this roster. The row leaves the
        // field empty because the refusal comes as a warning box once OK is pressed, not as a
        // label during typing.
        QTest::newRow("not in cp1252") << QString::fromUtf8("stages/格斗.def") << "1" << QString::fromUtf8("stages/格斗.def") << "";
    }
    void an_edit_the_roster_cannot_hold_is_refused_with_the_reason()
    {
        QFETCH(QString, stage);
        QFETCH(QString, order);
        QFETCH(QString, quoted);
        QFETCH(QString, field);
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        // A copy of all cells of the first row, compared after the refusal to show that no column
        // was changed, not even the name that was valid by itself.
        const QStringList before = app.ws->roster->char_model()->row(0);
        select_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<QPushButton>("btn_char_edit")->click();
        QDialog* dialog = open_dialog(f);
        QVERIFY(dialog);
        // Boxes from start-up or from opening the dialog are dropped here, so that single() and
        // the size check below see only what the refused OK brings up.
        f.dialogs.clear();
        confirm_edit(dialog, "Boss", stage, order);
        if (field.isEmpty()) {
            QCOMPARE(f.dialogs.single().kind, QString("warning"));
            QCOMPARE(f.dialogs.single().title, QString("Edit"));
            QVERIFY2(f.dialogs.single().text.contains(quoted), qPrintable(f.dialogs.single().text));
        } else {
            // Refused as typed: the reason stands next to the field and OK rests.
            QCOMPARE(f.dialogs.boxes.size(), size_t(0));
            auto* reason = dialog->findChild<QLabel*>(field);
            QVERIFY(reason && reason->isVisible());
            QVERIFY2(reason->text().contains(quoted), qPrintable(reason->text()));
            QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("edit_ok"))->isEnabled());
        }
        // The dialog stays open and nothing changed, the name included.
        QVERIFY(dialog->isVisible());
        QCOMPARE(app.ws->roster->char_model()->row(0), before);
        // The name goes to the settings file and the rest to the roster, so both places are
        // checked: a refused edit must not store half of itself in either.
        QVERIFY(!app.ws->roster->roster_modified());
        QVERIFY(!settings_text(f).contains("Boss"));

        // Corrected, the same dialog takes it; Save changes only the order.
        confirm_edit(dialog, "Boss", "stages/a.def", "5");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(app.ws->roster->char_model()->cell(0, 0), QString("Boss"));
        f.find<QPushButton>("btn_save")->click();
        // Only ", order=5" is new. "Boss" is not in the roster since names are kept in the
        // settings, and both E9 bytes are still single bytes, which shows the line was not
        // converted to UTF-8 on its way through the dialog.
        QCOMPARE(f.engine_dir.read("data/select.def"),
                 QByteArray("[Characters]\nJos\xE9\\Jos\xE9.def, stages/a.def, order=5\nchars/lina/lina.def\n\n[ExtraStages]\nstages/a.def\n"));
    }

    void code_pages_that_would_change_the_file_are_greyed_and_refused_data()
    {
        QTest::addColumn<QString>("code_page");
        QTest::addColumn<bool>("refused");
        // In GBK and in Shift_JIS the byte E9 opens a two-byte character and "\" (5C) is a valid
        // second byte, so the folder separator after "Jos" would be swallowed. In UTF-8 E9 opens a
        // three-byte sequence that "\" cannot continue.
        QTest::newRow("GBK") << "GBK" << true;
        QTest::newRow("Shift_JIS") << "Shift_JIS" << true;
        QTest::newRow("UTF-8") << "UTF-8" << true;
        // E9 is é in windows-1250 as well, so the roster reads the same and this page may be
        // chosen.
        QTest::newRow("windows-1250") << "windows-1250" << false;
    }
    void code_pages_that_would_change_the_file_are_greyed_and_refused()
    {
        QFETCH(QString, code_page);
        QFETCH(bool, refused);
        AppFixture f;
        write_engine(f.engine_dir);
        TaviroConfigurator& app = f.start();
        auto* box = f.find<QComboBox>("roster_code_page");
        const int index = box->findData(code_page);
        // Above 0 rules out both a page that is not listed (-1) and the first entry of the list.
        QVERIFY(index > 0);
        // Worked out when the list opens.
        box->showPopup();
        box->hidePopup();
        const QStandardItem* item = qobject_cast<QStandardItemModel*>(box->model())->item(index);
        // The greyed state and the tooltip go together: a refused page is disabled and carries its
        // reason, a usable one is enabled and has no tooltip.
        QCOMPARE(item->isEnabled(), !refused);
        // The box is filled again below: the item goes, its tooltip stays here.
        const QString tip = item->toolTip();
        QCOMPARE(tip.isEmpty(), !refused);
        const QString path_before = app.ws->roster->char_model()->cell(0, 3);
        QCOMPARE(path_before, QString::fromUtf8("Jos\u00e9\\Jos\u00e9.def"));

        // Chosen all the same (a keyboard can reach a greyed item).
        f.dialogs.clear();
        // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by
        // the user, so the test emits it itself.
        box->setCurrentIndex(index);
        emit box->activated(index);
        if (refused) {
            QCOMPARE(f.dialogs.single().kind, QString("warning"));
            // The warning repeats the tooltip word for word, so the player reads the same reason
            // whichever way the page was reached.
            QCOMPARE(f.dialogs.single().text, tip);
            // After a refusal the box falls back to the entry with empty data, the same value the
            // roster reports below as "no choice made", and no code page section is stored.
            QCOMPARE(box->currentData().toString(), QString());
            QVERIFY(!settings_text(f).contains("[RosterCodePages]"));
        } else {
            QCOMPARE(f.dialogs.boxes.size(), size_t(0));
            QCOMPARE(box->currentData().toString(), code_page);
            QVERIFY(settings_text(f).contains("[RosterCodePages]"));
        }
        QCOMPARE(app.ws->roster->roster_code_page_choice(), refused ? QString() : code_page);
        // The path reads the same either way: a refused page is not applied, and windows-1250
        // decodes these bytes to the same text.
        QCOMPARE(app.ws->roster->char_model()->cell(0, 3), path_before);

        // An edit and Save afterwards leave the other bytes of the line alone.
        select_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<QPushButton>("btn_char_edit")->click();
        confirm_edit(open_dialog(f), "Jose", "stages/a.def", "5");
        f.find<QPushButton>("btn_save")->click();
        // One expected result serves all data rows. With windows-1250 in force é is encoded as E9
        // again, and after a refusal the roster keeps the encoding it had.
        QCOMPARE(f.engine_dir.read("data/select.def"),
                 QByteArray("[Characters]\nJos\xE9\\Jos\xE9.def, stages/a.def, order=5\nchars/lina/lina.def\n\n[ExtraStages]\nstages/a.def\n"));
    }

    void save_never_writes_over_a_roster_that_appeared_after_start_up()
    {
        AppFixture f;
        write_engine(f.engine_dir);
        // The app must start without any roster, so that the one written further down is news to
        // it.
        QFile::remove(f.engine_dir.file("data/select.def"));
        TaviroConfigurator& app = f.start();
        // Queues the answer to the file dialog that add_character() opens. The added character
        // makes the roster modified, so Save has something to write.
        f.dialogs.open_files_answers.push_back({f.engine_dir.file("chars/lina/lina.def")});
        f.find<taviro::RosterPage>("page_Characters")->add_character();
        // Another program writes a roster meanwhile (in another letter case).
        const QByteArray theirs = "; written by hand\r\n[Characters]\r\nkfm, stages/a.def\r\n\r\n[ExtraStages]\r\nstages/a.def\r\n";
        f.engine_dir.write("data/Select.def", theirs);
        f.dialogs.clear();
        f.dialogs.question_answers.push_back(true); // a "create it?" would be answered Yes
        f.find<QPushButton>("btn_save")->click();
        // single() expects exactly one box, so the error must be all that Save shows, without a
        // question before it.
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QVERIFY(f.dialogs.single().text.contains(QDir::toNativeSeparators(f.engine_dir.file("data/Select.def"))));
        QCOMPARE(f.engine_dir.read("data/Select.def"), theirs);
        // Neither a second roster nor a backup beside the one another program wrote.
        QCOMPARE(QDir(f.engine_dir.file("data")).entryList(QDir::Files), QStringList({"Select.def"}));

        // Load All reads it; the next Save writes the edits into it.
        f.dialogs.clear();
        // The Yes queued above was not used. It is removed so that it cannot answer a question
        // during the reload or the second Save.
        f.dialogs.question_answers.clear();
        app.load_all(true);
        // The reload replaces the unsaved edit: the added Lina is gone and only the entry of the
        // other program is left. No file of kfm exists here, so the entry's own text is its name.
        QCOMPARE(names(app.ws->roster->char_model()), QStringList({"kfm"}));
        select_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<QPushButton>("btn_char_edit")->click();
        confirm_edit(open_dialog(f), "kfm", "stages/a.def", "2");
        f.find<QPushButton>("btn_save")->click();
        // The comment, the CRLF line endings and the file name's letter case stay as the other
        // program wrote them; only ", order=2" is added.
        QCOMPARE(f.engine_dir.read("data/Select.def"),
                 QByteArray("; written by hand\r\n[Characters]\r\nkfm, stages/a.def, order=2\r\n\r\n[ExtraStages]\r\nstages/a.def\r\n"));
    }

    void another_roster_in_another_letter_case_is_named_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("named"); // empty: no note
        QTest::newRow("one lower-case file") << QStringList{"data/select.def"} << "data/select.def" << "";
        QTest::newRow("one mixed-case file") << QStringList{"data/Select.def"} << "data/Select.def" << "";
        QTest::newRow("two files") << QStringList{"data/Select.def", "data/select.def"} << "data/select.def" << "data/Select.def";
    }
    void another_roster_in_another_letter_case_is_named()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, read);
        QFETCH(QString, named);
        AppFixture f;
        write_engine(f.engine_dir);
        QFile::remove(f.engine_dir.file("data/select.def"));
        // The file that should be read gets the roster with two characters and the other one gets
        // a single entry, so the row count after start-up tells which was read. That file is also
        // written last, so where both names are one file, its content is what remains.
        for (const QString& file : files)
            f.engine_dir.write(file, file == read ? JOSE_ROSTER : QByteArray("[Characters]\nother\n"));
        // Where the file system ignores letter case, the two names are one file.
        if (QDir(f.engine_dir.file("data")).entryList(QDir::Files).size() < files.size())
            named.clear();
        TaviroConfigurator& app = f.start();
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 2);
        auto* label = f.find<QLabel>("lbl_roster_case_variant");
        QVERIFY(label);
        // isVisibleTo() asks whether the label would show if its page did, so the check does not
        // depend on which tab is open.
        QCOMPARE(label->isVisibleTo(f.find<QWidget>("page_Characters")), !named.isEmpty());
        if (!named.isEmpty()) {
            QCOMPARE(label->text(), QDir::toNativeSeparators(f.engine_dir.file(read)) + " is read; "
                                        + QDir::toNativeSeparators(f.engine_dir.file(named))
                                        + " differs from it only in letter case and is left alone.");
            // Shown once, on the Characters page only.
            QVERIFY(!f.find<QWidget>("page_Stages")->findChild<QLabel*>("lbl_roster_case_variant"));
        }
    }

    void names_follow_their_files_unless_the_player_gave_them_data()
    {
        QTest::addColumn<QByteArray>("settings"); // the settings file before start-up (empty: none)
        QTest::addColumn<bool>("edit");           // the player names Lina in the Edit dialog
        QTest::addColumn<QString>("shown");       // Lina's name after her file changed and Load All
        // The %1 becomes the engine folder of the test before start-up. This text has no
        // [GivenNames] section.
        const QByteArray older = "[General]\nTaviroFolder = %1\n\n[ScreenPack]\n\n[CharacterNames]\nchars/lina/lina.def = Stored\n\n[StageNames]\n\n";
        QTest::newRow("read from the file") << QByteArray() << false << "Lina Two";
        QTest::newRow("given in the Edit dialog") << QByteArray() << true << "Mine";
        // Without a [GivenNames] section nothing tells whether the player typed the stored name,
        // so it is kept. In the next row the section is there but empty, which marks "Stored" as
        // not given, and the name in the file wins.
        QTest::newRow("stored by an older copy") << older << false << "Stored";
        QTest::newRow("stored, recorded as not given") << older + "[GivenNames]\n\n" << false << "Lina Two";
    }
    void names_follow_their_files_unless_the_player_gave_them()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, edit);
        QFETCH(QString, shown);
        AppFixture f;
        // The braces make this roster three rows long: Lina, "slot = {" and "}".
        write_engine(f.engine_dir, "[Characters]\nchars/lina/lina.def\nslot = {\n}\n");
        if (!settings.isEmpty())
            f.options.settings = QString::fromUtf8(settings).arg(f.engine()).toUtf8();
        TaviroConfigurator& app = f.start();
        if (edit) {
            select_rows(f.find<QTreeView>("char_tree"), {0});
            f.find<QPushButton>("btn_char_edit")->click();
            confirm_edit(open_dialog(f), "Mine", "random", "1");
        }
        // Block braces are no entries: no name of theirs is stored.
        QVERIFY(settings_text(f).contains(QStringLiteral("[CharacterNames]") + QString::fromLatin1(taviro::NEWLINE)));
        QVERIFY(!settings_text(f).contains("slot"));
        QVERIFY(!settings_text(f).contains("}"));

        f.engine_dir.write("chars/lina/lina.def", "[Info]\ndisplayname = Lina Two\n");
        app.load_all(true);
        QCOMPARE(app.ws->roster->char_model()->cell(0, 0), shown);
        // The next run shows the same.
        f.configurator.reset();
        TaviroConfigurator& again = f.start();
        QCOMPARE(again.ws->roster->char_model()->cell(0, 0), shown);
        // Deleted and added again, a given name is forgotten.
        select_rows(f.find<QTreeView>("char_tree"), {0});
        f.find<QPushButton>("btn_char_delete")->click();
        f.dialogs.open_files_answers.push_back({f.engine_dir.file("chars/lina/lina.def")});
        f.find<taviro::RosterPage>("page_Characters")->add_character();
        // Deleting Lina leaves the two block lines as rows 0 and 1, and the added entry goes to
        // the end as row 2.
        QCOMPARE(again.ws->roster->char_model()->cell(2, 0), QString("Lina Two"));
        const QString newline = QString::fromLatin1(taviro::NEWLINE);
        // The section header followed directly by a blank line at the end of the file means that
        // no given name is left.
        QVERIFY(settings_text(f).endsWith(QStringLiteral("[GivenNames]") + newline + newline));
    }

    void deleting_more_than_ten_rows_asks_first_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        // Ten is the largest number deleted without a question. The queued No must therefore have
        // no effect, and 12 - 10 = 2 rows remain.
        QTest::newRow("ten: not asked") << 10 << false << 2;
        QTest::newRow("eleven, No") << 11 << false << 12;
        QTest::newRow("eleven, Yes") << 11 << true << 1;
        QTest::newRow("twelve, Yes") << 12 << true << 0;
    }
    void deleting_more_than_ten_rows_asks_first()
    {
        QFETCH(int, selected);
        QFETCH(bool, answer);
        QFETCH(int, left);
        QByteArray roster = "[Characters]\n";
        // Twelve entries, c0 to c11, none of which has a file on disk; a roster row does not need
        // one.
        for (int i = 0; i < 12; ++i)
            roster += "chars/c" + QByteArray::number(i) + "/c.def\n";
        AppFixture f;
        write_engine(f.engine_dir, roster);
        TaviroConfigurator& app = f.start();
        std::vector<int> rows;
        for (int r = 0; r < selected; ++r)
            rows.push_back(r);
        select_rows(f.find<QTreeView>("char_tree"), rows);
        f.dialogs.clear();
        f.dialogs.question_answers.push_back(answer);
        f.find<QPushButton>("btn_char_delete")->click();
        if (selected > 10) {
            QCOMPARE(f.dialogs.single().kind, QString("question"));
            QCOMPARE(f.dialogs.single().title, QString("Delete"));
            QCOMPARE(f.dialogs.single().text, QString("Remove %1 rows from the roster?").arg(selected));
        } else {
            QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        }
        QCOMPARE(app.ws->roster->char_model()->rowCount(), left);
        // With No all 12 rows are still there and the roster must not count as modified; in the
        // other cases rows went and it must.
        QCOMPARE(app.ws->roster->roster_modified(), left != 12);
    }
};

TAVIRO_TEST(RosterSafetyTest)
#include "roster_safety_ui_test.moc"
