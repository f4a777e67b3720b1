/*
 * Checks that a roster can be loaded, edited entry by entry and written back with the untouched
 * bytes as they were. Most tests load bytes, change entries by section and index, then compare
 * to_bytes() with the exact text expected. A slot whose name ends in _data fills a table, and the
 * slot of the same name without that ending runs once per row of it. Each test builds its own
 * document, so no state passes between them. The table model test puts two models on one document,
 * to show that edits made through a model reach the same bytes.
 */
#include "test_support.h"

#include "catalogue/roster_document.h"
#include "common/platform.h"
#include "catalogue/roster_table_model.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;

namespace {

constexpr auto CHARS = RosterSection::Characters;
constexpr auto STAGES = RosterSection::Stages;

QByteArray roster_fixture(const char* name)
{
    QFile file(taviro_test::fixture(QStringLiteral("catalogue/roster/") + QLatin1String(name)));
    // A fixture that cannot be opened gives an empty array. The rows that use it expect at least
    // one character, so the test fails at the count instead of passing as an empty roster.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A roster in the style players publish: comments and blank lines between
// entries, parameters in any order and case, empty fields, inline comments,
// placeholders, filler, a block, other sections, CRLF endings.
const QByteArray REAL =
    "; My roster\r\n"
    "[Options]\r\n"
    "arcade.maxmatches = 6,1,1,0,0,0,0,0,0,0\r\n"
    "\r\n"
    "[characters]\r\n"
    "; --- row 1 ---\r\n"
    "kfm, stages/dojo.def, order=3, music=sound/x.mp3 ; the hero\r\n"
    "Some Pack\\sub\\x.def,, ORDER = 2\r\n"
    "\r\n"
    "empty\r\n"
    "// NO CHAR //\r\n"
    "|=========|\r\n"
    "slot = {\r\n"
    "  ryo, random, includestage=0\r\n"
    "}\r\n"
    "chars/kfm/kfm.def, random, boss=1\r\n"
    "; end of characters\r\n"
    "\r\n"
    "[ExtraStages]\r\n"
    "stages\\x.def ; stage transition\r\n"
    "stages/y.def, unknown=1\r\n"
    "\r\n"
    "[Characters]\r\n"
    "second, section\r";

// The position in the returned list is the index that stage(), order() and remove() take for that
// entry.
QStringList paths(const RosterDocument& doc, RosterSection s)
{
    QStringList out;
    for (int e = 0; e < doc.count(s); ++e)
        out << doc.path(s, e);
    return out;
}

// Builds the expected bytes of a deletion. Only the first match goes, and the text passed in must
// include the line's own break, or an empty line would stay behind.
QByteArray without_line(const QByteArray& bytes, const QByteArray& line)
{
    QByteArray out = bytes;
    const qsizetype at = out.indexOf(line);
    Q_ASSERT(at >= 0);
    out.remove(at, line.size());
    return out;
}

// The array is taken by value, so REAL itself stays as it is. Replacing by position changes the
// first match only; the overload that takes two arrays would change every match.
QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    Q_ASSERT(at >= 0);
    return bytes.replace(at, from.size(), to);
}

} // namespace

// Qt Test runs every private slot as a test, so helpers belong in the namespace above. Q_OBJECT in
// a .cpp file also needs the .moc include at the end.
class RosterDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void reads_every_entry_line_of_the_first_sections()
    {
        RosterDocument doc;
        doc.load(REAL);
        // Placeholders, filler and the lines of the block count as entries: "slot = {" is 5, "ryo"
        // is 6 and "}" is 7. Comments and blank lines have no index, and "second" is absent
        // because it stands under the repeated header.
        QCOMPARE(paths(doc, CHARS), QStringList({"kfm", "Some Pack\\sub\\x.def", "empty", "// NO CHAR //", "|=========|",
                                                 "slot = {", "ryo", "}", "chars/kfm/kfm.def"}));
        QCOMPARE(paths(doc, STAGES), QStringList({"stages\\x.def", "stages/y.def"}));
        QCOMPARE(doc.stage(0), QString("stages/dojo.def"));
        QCOMPARE(doc.order(0), QString("3"));
        QCOMPARE(doc.stage(1), QString("random")); // an empty field
        // The key is found in capitals and with spaces around the equals sign.
        QCOMPARE(doc.order(1), QString("2"));
        // "ryo" has no order parameter, so 1 is reported for it; includestage=0 must not be taken
        // for one.
        QCOMPARE(doc.order(6), QString("1"));
        // REAL ends in a bare CR, which must not decide the break used for new lines.
        QCOMPARE(doc.newline(), QByteArray("\r\n"));
    }

    void unedited_documents_write_back_byte_for_byte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("characters");
        QTest::newRow("a real roster") << REAL << 9;
        QTest::newRow("byte-order mark, LF") << QByteArray("\xEF\xBB\xBF[Characters]\nkfm\n") << 1;
        // The last CR is a line break of its own, so "ryo" counts as a second entry and the CR has
        // to come back.
        QTest::newRow("bare CR on the last line") << QByteArray("[Characters]\r\nkfm\r\nryo\r") << 2;
        QTest::newRow("no line break at the end") << QByteArray("[Characters]\nkfm") << 1;
        // 0xE9 before a line feed is not valid UTF-8, and 0x81 and 0x8D have no character in
        // Windows-1252, so a plain conversion there and back could lose them.
        QTest::newRow("legacy bytes that are not UTF-8") << QByteArray("[Characters]\nJos\xE9\n; \x81\x8D\n") << 1;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no sections") << QByteArray("just text\n\n") << 0;
        // Rosters as other tools leave them (tests/fixtures/catalogue/roster).
        QTest::newRow("comments, parameters, lower-case header") << roster_fixture("commented.def") << 4;
        QTest::newRow("cp1252 with byte-order mark, CRLF") << roster_fixture("cp1252.def") << 1;
        QTest::newRow("CR only, no break at the end") << roster_fixture("cr_only.def") << 1;
        QTest::newRow("indented header, a second [Characters]") << roster_fixture("duplicates.def") << 1;
        QTest::newRow("CRLF, LF and a bare CR mixed") << roster_fixture("mixed.def") << 1;
    }
    void unedited_documents_write_back_byte_for_byte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, characters);
        RosterDocument doc;
        doc.load(bytes);
        // Without the count, a load that kept the bytes but found no entries would pass.
        QCOMPARE(doc.count(CHARS), characters);
        QVERIFY(!doc.modified());
        QCOMPARE(doc.to_bytes(), bytes);
        // An edit that changes nothing is no edit.
        if (characters > 0) {
            // A bare "kfm" reports values for fields its line does not have. Handing those values
            // back must not write them into the line.
            doc.set_character(0, doc.stage(0), doc.order(0));
            QVERIFY(!doc.modified());
        }
    }

    void deleting_removes_only_the_entry_lines()
    {
        RosterDocument doc;
        doc.load(REAL);
        QSignalSpy modified(&doc, &RosterDocument::modified_changed);
        // The indices are unsorted and hold a duplicate, and they all mean positions before the
        // removal. Taking entry 1 out first would leave eight entries, so 8 would point past the
        // end, and taking 1 out twice would delete "empty" too.
        doc.remove(CHARS, {8, 1, 1});
        QVERIFY(doc.modified());
        // The signal tells that the modified state flipped, so a removal of several entries sends
        // it once.
        QCOMPARE(modified.count(), 1);
        QCOMPARE(doc.to_bytes(), without_line(without_line(REAL, "Some Pack\\sub\\x.def,, ORDER = 2\r\n"),
                                              "chars/kfm/kfm.def, random, boss=1\r\n"));
        doc.remove(STAGES, {0});
        // An inline comment belongs to its entry's line and goes with it.
        QVERIFY(!doc.to_bytes().contains("stages\\x.def ; stage transition"));
        QVERIFY(doc.to_bytes().endsWith("[ExtraStages]\r\nstages/y.def, unknown=1\r\n\r\n[Characters]\r\nsecond, section\r"));

        // Mixed line breaks: the empty line that comes to stand after a bare
        // CR must not merge with it into one CRLF.
        doc.load("[Characters]\nkfm\rryo\n\n; end\n");
        doc.remove(CHARS, {1});
        // Left alone, the CR after "kfm" and the LF of the empty line would read as one CRLF and
        // the empty line would vanish. The empty line is therefore written with a CR, and the line
        // count checked below stays the same after loading.
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\nkfm\r\r; end\n"));
        RosterDocument back;
        back.load(doc.to_bytes());
        QCOMPARE(back.line_count(), doc.line_count());
        // Once something else stands between them, the empty line ends as before.
        doc.append(CHARS, "new");
        // The empty line ends in LF again, so the CR was used only for writing and did not replace
        // the line's own break.
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\nkfm\rnew\n\n; end\n"));
    }

    void editing_changes_only_the_edited_field_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new stage keeps parameters and comment")
            << QByteArray("kfm, stages/dojo.def, order=3, music=sound/x.mp3 ; the hero") << "stages/x.def" << "3"
            << QByteArray("kfm, stages/x.def, order=3, music=sound/x.mp3 ; the hero");
        // Only the value 2 is swapped for 5; the capitals and the spaces around the sign stay.
        QTest::newRow("new order in any letter case")
            << QByteArray("kfm, random, ORDER = 2, boss=1") << "random" << "5" << QByteArray("kfm, random, ORDER = 5, boss=1");
        QTest::newRow("an empty stage field is filled") << QByteArray("kfm,, order=2") << "s.def" << "2"
                                                        << QByteArray("kfm, s.def, order=2");
        // The stage is written even though it is only "random": without it, order=4 would stand in
        // the stage's place.
        QTest::newRow("a path alone gets the fields it needs") << QByteArray("kfm") << "random" << "4"
                                                              << QByteArray("kfm, random, order=4");
        QTest::newRow("order added before the comment") << QByteArray("kfm, s.def ; note") << "s.def" << "2"
                                                        << QByteArray("kfm, s.def, order=2 ; note");
        // Here order=2 stands where a stage would. The new stage goes in before it instead of
        // overwriting it.
        QTest::newRow("a parameter in the stage place stays")
            << QByteArray("kfm, order=2") << "s.def" << "2" << QByteArray("kfm, s.def, order=2");
        // The parameter leaves together with one comma, so boss=1 moves up without an empty field.
        QTest::newRow("an emptied order goes") << QByteArray("kfm, random, order=2, boss=1") << "random" << ""
                                               << QByteArray("kfm, random, boss=1");
    }
    void editing_changes_only_the_edited_field()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, stage);
        QFETCH(QString, order);
        QFETCH(QByteArray, expected);
        const QByteArray before = "; top\r\n[Characters]\r\nabove\r\n";
        const QByteArray after = "\r\nbelow, x\r\n[ExtraStages]\r\ns.def\r\n";
        RosterDocument doc;
        doc.load(before + line + after);
        // "above" is entry 0, so the line under test is entry 1. The text around it shows whether
        // an edit spills into its neighbours or the next section.
        doc.set_character(1, stage, order);
        QCOMPARE(doc.to_bytes(), before + expected + after);
    }

    void new_entries_go_after_the_last_entry_of_their_section()
    {
        RosterDocument doc;
        doc.load(REAL);
        doc.append(CHARS, "chars/new/new.def", "random", "1");
        doc.append(STAGES, "stages/new.def");
        // The new character goes directly below the last entry, above "; end of characters", and
        // not into the second [Characters] section at the end of the file.
        QByteArray expected = replaced(REAL, "chars/kfm/kfm.def, random, boss=1\r\n",
                                       "chars/kfm/kfm.def, random, boss=1\r\nchars/new/new.def, random, order=1\r\n");
        expected = replaced(expected, "stages/y.def, unknown=1\r\n", "stages/y.def, unknown=1\r\nstages/new.def\r\n");
        QCOMPARE(doc.to_bytes(), expected);
        QCOMPARE(doc.count(CHARS), 10);
        QCOMPARE(doc.path(CHARS, 9), QString("chars/new/new.def"));

        // A file ending without a line break keeps ending without one; a
        // missing section is added at the end.
        doc.load("[Characters]\nkfm");
        doc.append(STAGES, "s.def");
        doc.append(CHARS, "ryo");
        // "kfm" had no break and gets one now that text follows it. "ryo" was added second, yet
        // lands above the empty line that separates the new section.
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\nkfm\nryo\n\n[ExtraStages]\ns.def\n"));
        doc.load("; nothing yet");
        // Written as it stands, this path would read back as a section header. The "./" in front
        // prevents that.
        doc.append(CHARS, "[odd]");
        // A file without a line break gets the system's.
        QCOMPARE(doc.to_bytes(), QByteArray("; nothing yet\n\n[Characters]\n./[odd]\n").replace("\n", platform::NEWLINE));
        // After a last line ending in a bare CR, the empty line before a new
        // section keeps its own break instead of merging into a CRLF.
        doc.load("; mixed\n[ExtraStages]\ns.def\r");
        doc.append(CHARS, "kfm");
        QCOMPARE(doc.to_bytes(), QByteArray("; mixed\n[ExtraStages]\ns.def\r\r[Characters]\nkfm\n"));
    }

    void legacy_code_pages_are_kept_for_untouched_and_new_lines()
    {
        QFile f(taviro_test::fixture("catalogue/encodings/gbk.def"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        RosterDocument doc;
        doc.load(bytes, QStringLiteral("GBK")); // the user's choice, so the test needs no detector
        QCOMPARE(doc.path(CHARS, 1), QString::fromUtf8("格斗家/格斗家.def"));
        QCOMPARE(doc.stage(0), QString::fromUtf8("stages/武道馆.def"));
        doc.append(CHARS, QString::fromUtf8("新人/新人.def"), "random", "1");
        const QByteArray written = doc.to_bytes();
        QVERIFY(written.startsWith(bytes.left(bytes.indexOf("\r\n\r\n[ExtraStages]"))));
        // The new line is written in the file's own code page, two bytes for each of the Chinese
        // characters, and stands after the last entry and before the empty line.
        QVERIFY(written.contains("empty\r\n\xD0\xC2\xC8\xCB/\xD0\xC2\xC8\xCB.def, random, order=1\r\n\r\n[ExtraStages]"));
        QVERIFY(doc.unencodable_lines().isEmpty());
        // Text the code page cannot hold is refused before writing.
        doc.append(CHARS, QString::fromUtf8("한글"));
        // The entry has neither stage nor order, so the reported line is just its path.
        QCOMPARE(doc.unencodable_lines(), QStringList{QString::fromUtf8("한글")});
    }

    void saving_makes_the_written_bytes_the_new_original()
    {
        RosterDocument doc;
        doc.load("[Characters]\nkfm\n");
        doc.append(CHARS, "ryo");
        const QByteArray written = doc.to_bytes();
        // No file is involved: the current bytes become the original, so modified() turns false
        // while to_bytes() stays the same.
        doc.mark_saved();
        QVERIFY(!doc.modified());
        QCOMPARE(doc.original_bytes(), written);
        QCOMPARE(doc.to_bytes(), written);
    }

    void the_table_model_is_a_view_of_the_entry_lines()
    {
        RosterDocument doc;
        doc.load(REAL);
        RosterTableModel chars(&doc, CHARS);
        RosterTableModel stages(&doc, STAGES);
        // The testers watch the signals of their model from here on, so they must exist before the
        // first reload or edit. QtTest mode turns a broken row count or index into a test failure.
        QAbstractItemModelTester tester(&chars, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester stage_tester(&stages, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The function gets the paths of the entries and returns one info per path, in the same
        // order. Capitals make a described name differ from its path, and "empty" is the one row
        // marked as no file.
        chars.set_describe([](const QStringList& paths) {
            std::vector<RosterRowInfo> out;
            for (const QString& p : paths)
                out.push_back({p.toUpper(), p == QLatin1String("empty") ? EntryKind::EmptySlot : EntryKind::File, {}, {}});
            return out;
        });
        chars.reload();
        stages.reload();
        QCOMPARE(chars.rowCount(), 9);
        QCOMPARE(chars.row(0), QStringList({"KFM", "stages/dojo.def", "3", "kfm"}));
        QVERIFY(chars.data(chars.index(2, 0), RosterTableModel::NotCharacterRole).toString().size() > 0);
        QVERIFY(chars.data(chars.index(0, 0), RosterTableModel::NotCharacterRole).toString().isEmpty());

        chars.set_row(0, {"Hero", "stages/x.def", "3", "kfm"});
        chars.append_rows({{"New", "random", "1", "chars/new/new.def"}});
        // Nine rows and one appended make ten. Removing rows 1 and 2 leaves eight, so the new row
        // moves from 9 to 7.
        chars.remove_rows({1, 2});
        stages.remove_rows({0});
        QCOMPARE(chars.rowCount(), 8);
        QCOMPARE(chars.row(7), QStringList({"New", "random", "1", "chars/new/new.def"}));
        QCOMPARE(chars.cell(0, 0), QString("Hero"));
        // No describe function was set for the stages, so the name column shows the path.
        QCOMPARE(stages.rows(), std::vector<QStringList>({{"stages/y.def", "stages/y.def"}}));

        // Reading what was written gives the same rows.
        RosterDocument back;
        back.load(doc.to_bytes());
        // Paths are compared and names are not: "Hero" is a display name, and a roster line has no
        // field for it.
        QCOMPARE(paths(back, CHARS), paths(doc, CHARS));
        QCOMPARE(back.stage(0), QString("stages/x.def"));
        chars.clear();
        QCOMPARE(doc.count(CHARS), 0);
        // Clearing takes the entry lines, the block included, and leaves the header, the comments
        // and the blank line between them.
        QVERIFY(doc.to_bytes().contains("[characters]\r\n; --- row 1 ---\r\n\r\n; end of characters"));
    }
};

TAVIRO_TEST(RosterDocumentTest)
#include "roster_document_test.moc"
