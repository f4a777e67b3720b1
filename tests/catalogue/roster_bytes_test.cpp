// What an edit, a code page choice and the file's own form (UTF-16, byte-order
// marks) do to the roster's bytes: an edit replaces only its field, a code
// page is taken only when the whole file reads back the same in it.
#include "test_support.h"

#include "catalogue/roster_document.h"
#include "catalogue/roster_duplicates.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace taviro;

namespace {

constexpr auto CHARS = RosterSection::Characters;

QByteArray encoding_fixture(const QString& name)
{
    return taviro_test::read_fixture(QStringLiteral("catalogue/encodings/") + name);
}

QByteArray utf16(const QString& text, bool little_endian)
{
    QStringEncoder encoder(little_endian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
    // The encoder is created without the flag that writes a byte-order mark, so the mark is put in
    // front by hand: FF FE for little endian, FE FF for big endian.
    return QByteArray(little_endian ? "\xFF\xFE" : "\xFE\xFF") + encoder.encode(text);
}

} // namespace

// The tests load a roster from bytes, edit or re-read it, and compare to_bytes() with the exact
// bytes expected. Comparing decoded text instead would hide damage to bytes that the code page
// cannot read.
class RosterBytesTest : public QObject {
    Q_OBJECT
private slots:
    // The path is read with first_field alone: it must find what the full
    // field split finds first.
    void first_field_is_the_first_of_all_fields()
    {
        const QList<QByteArray> lines{"",          "kfm",           "  kfm  , stages/x.def", "kfm;comment, x", ";only",
                                      "a,b,c",     " , x",          "kfm ; c , d",           "\tkfm\t",       "x=1, y",
                                      "kfm,;, z", "chars/a b/a.def, random, order=2"};
        for (const QByteArray& bytes : lines) {
            RosterLine line;
            line.bytes = bytes;
            // front() needs a list that is not empty, so fields() has to return at least one span
            // even for the empty line.
            const FieldSpan all = line.fields().front();
            const FieldSpan first = line.first_field();
            // Position of the comma counts as well as the text's begin and end, since lines such
            // as " , x" and ",;"-like endings differ in little else.
            QVERIFY2(first.begin == all.begin && first.end == all.end && first.comma == all.comma, bytes.constData());
        }
    }

    // The line's other bytes stay as read, even where the code page shown
    // cannot read them (they are not decoded and encoded again).
    void an_edit_changes_only_its_fields_bytes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("code_page");
        QTest::addColumn<QString>("stage"); // empty: as it stands
        QTest::addColumn<QString>("order");
        QTest::addColumn<QByteArray>("expected");
        // In GBK, E9 followed by the backslash (5C) is one two-byte character, while E9 before a
        // dot is not valid. Decoding and encoding this path again would lose the second E9;
        // splicing in ", order=5" leaves it alone.
        QTest::newRow("cp1252 name shown in GBK, new order")
            << QByteArray("Jos\xE9\\Jos\xE9.def, stages/a.def") << "GBK" << "" << "5"
            << QByteArray("Jos\xE9\\Jos\xE9.def, stages/a.def, order=5");
        QTest::newRow("GBK name shown in UTF-8, new order")
            << QByteArray("\xD4\xAD\xD7\xD3/\xD4\xAD\xD7\xD3.def, random, order=1") << "UTF-8" << "" << "5"
            << QByteArray("\xD4\xAD\xD7\xD3/\xD4\xAD\xD7\xD3.def, random, order=5");
        // The stage's old bytes CE E4 go with the field, but the unreadable path and comment stay,
        // as does the blank before the semicolon.
        QTest::newRow("GBK stage and comment shown in UTF-8, new stage")
            << QByteArray("\xD4\xAD\xD7\xD3, stages/\xCE\xE4.def, order=2 ; \xB9\xA6") << "UTF-8" << "stages/b.def" << "2"
            << QByteArray("\xD4\xAD\xD7\xD3, stages/b.def, order=2 ; \xB9\xA6");
        // The new field goes in behind "random" and not at the end of the line, where it would
        // become part of the comment.
        QTest::newRow("EUC-KR path shown in cp1252, order added before the comment")
            << QByteArray("\xB0\xDD\xC5\xF5\xB0\xA1/\xB0\xDD\xC5\xF5\xB0\xA1.def, random ; \xC7\xD1") << "windows-1252" << ""
            << "3" << QByteArray("\xB0\xDD\xC5\xF5\xB0\xA1/\xB0\xDD\xC5\xF5\xB0\xA1.def, random, order=3 ; \xC7\xD1");
        QTest::newRow("typed text in the roster's code page")
            << QByteArray("kfm, random, order=1") << "GBK" << QString::fromUtf8("stages/武道馆.def") << "1"
            << QByteArray("kfm, stages/\xCE\xE4\xB5\xC0\xB9\xDD.def, order=1");
    }
    void an_edit_changes_only_its_fields_bytes()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, code_page);
        QFETCH(QString, stage);
        QFETCH(QString, order);
        QFETCH(QByteArray, expected);
        // Neighbouring lines with CRLF endings surround the edited one, so a changed line ending
        // or a touched neighbour fails the comparison too.
        const QByteArray before = "[Characters]\r\n";
        const QByteArray after = "\r\n[ExtraStages]\r\n";
        RosterDocument doc;
        doc.load(before + line + after, code_page);
        QString reason;
        // An empty column stands for the stage as the document reads it. Passing that text back
        // must count as no change, even when it was decoded in the wrong code page.
        QVERIFY(doc.set_character(0, stage.isEmpty() ? doc.stage(0) : stage, order, &reason));
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QCOMPARE(doc.to_bytes(), before + expected + after);
        // A second edit of the same line splices again.
        QVERIFY(doc.set_character(0, doc.stage(0), QStringLiteral("7")));
        // replace() works in place, so it is applied to a copy of the expected bytes. With order
        // 5, "order=5" becomes "order=7" and nothing else may differ from the first edit.
        QCOMPARE(doc.to_bytes(), before + QByteArray(expected).replace("order=" + order.toLatin1(), "order=7") + after);
    }

    void clearing_the_order_changes_nothing_else_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");
        // Found by fuzzing: only the first went, and the next became the order.
        QTest::newRow("every order parameter goes")
            << QByteArray("kfm, random, order=2, music=a.mp3, Order = 3 ; order=4")
            << QByteArray("kfm, random, music=a.mp3 ; order=4");
        // Found by fuzzing: the field after it moved into the stage's place.
        QTest::newRow("in the stage's place, before another field")
            << QByteArray("kfm, order=2, stages/x.def") << QByteArray("kfm, random, stages/x.def");
        // No "random" is put in here, unlike in the row above: music=a.mp3 is a parameter and
        // cannot slip into the stage's place as a bare path would.
        QTest::newRow("in the stage's place, before a parameter")
            << QByteArray("kfm, order=2, music=a.mp3") << QByteArray("kfm, music=a.mp3");
    }
    void clearing_the_order_changes_nothing_else()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, expected);
        RosterDocument doc;
        doc.load("[Characters]\n" + line + "\n");
        // The stage is read before the edit and handed back unchanged, so the order is the only
        // thing the call is asked to alter.
        const QString stage = doc.stage(0);
        QVERIFY(doc.set_character(0, stage, QString()));
        QCOMPARE(doc.to_bytes(), "[Characters]\n" + expected + "\n");
        // With no order field left in the line, the document reports the default "1", not an empty
        // text.
        QCOMPARE(doc.order(0), QStringLiteral("1"));
        QCOMPARE(doc.stage(0), stage);
    }

    void fields_that_would_read_back_otherwise_are_refused_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("code_page");
        QTest::newRow("a comment typed after the stage") << "stages/b.def ; note" << "1" << "UTF-8";
        QTest::newRow("a comma in the stage") << "stages/Street, Night.def" << "1" << "UTF-8";
        QTest::newRow("a comma in the order") << "random" << "2, 3" << "UTF-8";
        QTest::newRow("a semicolon in the order") << "random" << "2;" << "UTF-8";
        // GBK has no Hangul, so these syllables could not be written and read back.
        QTest::newRow("a stage the code page cannot hold") << QString::fromUtf8("stages/한글.def") << "1" << "GBK";
    }
    void fields_that_would_read_back_otherwise_are_refused()
    {
        QFETCH(QString, stage);
        QFETCH(QString, order);
        QFETCH(QString, code_page);
        const QByteArray bytes = "[Characters]\nkfm, random, order=1\n";
        RosterDocument doc;
        doc.load(bytes, code_page);
        // The question can be asked without editing. It and set_character must agree, and a
        // refused edit must leave both the modified flag and the bytes as they were.
        QVERIFY(!doc.character_edit_refusal(stage, order).isEmpty());
        QString reason;
        QVERIFY(!doc.set_character(0, stage, order, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!doc.modified());
        QCOMPARE(doc.to_bytes(), bytes);
        // The counterpart of the refused "stages/Street, Night.def": a blank inside a path is
        // allowed, and it is the comma that splits the field.
        QVERIFY(roster_field_refusal(RosterField::Stage, QStringLiteral("stages/Street Night.def")).isEmpty());
    }

    void a_code_page_is_taken_only_when_the_file_reads_back_the_same_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code_page");
        QTest::addColumn<bool>("taken");
        // E9 stands once before a backslash and once before a dot. UTF-8 would need two
        // continuation bytes after it, and GBK can pair it with the backslash but not with the
        // dot, so both fail on the way back.
        const QByteArray jose = "[Characters]\r\nJos\xE9\\Jos\xE9.def, stages/a.def\r\n";
        QTest::newRow("cp1252 file, GBK") << jose << "GBK" << false;
        QTest::newRow("cp1252 file, UTF-8") << jose << "UTF-8" << false;
        QTest::newRow("cp1252 file, windows-1252") << jose << "windows-1252" << true;
        QTest::newRow("GBK file, UTF-8") << encoding_fixture("gbk.def") << "UTF-8" << false;
        QTest::newRow("GBK file, GBK") << encoding_fixture("gbk.def") << "GBK" << true;
        QTest::newRow("EUC-KR file, Shift_JIS") << encoding_fixture("euc_kr.def") << "Shift_JIS" << false;
        // Plain ASCII reads the same in this code page too, so nothing in the file speaks against
        // the choice.
        QTest::newRow("ASCII file, anything") << QByteArray("[Characters]\nkfm\n") << "Big5" << true;
        // The letters are plain ASCII, but the file is stored as UTF-16 and its form settles the
        // encoding, so another code page is refused.
        QTest::newRow("UTF-16 file, another") << utf16("[Characters]\nkfm\n", true) << "windows-1252" << false;
    }
    void a_code_page_is_taken_only_when_the_file_reads_back_the_same()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code_page);
        QFETCH(bool, taken);
        RosterDocument doc;
        doc.load(bytes);
        const QString before = doc.code_page();
        QCOMPARE(doc.code_page_refusal(code_page).isEmpty(), taken);
        QString reason;
        QCOMPARE(doc.set_code_page(code_page, &reason), taken);
        QCOMPARE(reason.isEmpty(), taken);
        // A refused choice keeps the code page that load() had settled on.
        QCOMPARE(doc.code_page(), taken ? code_page : before);
        QCOMPARE(doc.to_bytes(), bytes);
    }

    // An edit made before the code page changes stays text and is written in
    // the code page the file has when it is saved.
    void typed_text_follows_the_code_page_and_is_checked_again()
    {
        // The comment line is what ties this file to its code page: E9 followed by "t" is not
        // valid UTF-8. Without it the file would be plain ASCII and the switch to UTF-8 below
        // would be accepted.
        const QByteArray bytes = "[Characters]\r\nkfm, random\r\n; \xE9t\xE9\r\n";
        RosterDocument doc;
        doc.load(bytes, QStringLiteral("windows-1252"));
        QVERIFY(doc.set_character(0, QString::fromUtf8("stages/café.def"), QStringLiteral("1")));
        // The order "1" equals the default and the line had none, so no order field is added.
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\r\nkfm, stages/caf\xE9.def\r\n; \xE9t\xE9\r\n"));
        // The file is no UTF-8: refused, the edit stays as it was.
        QVERIFY(!doc.set_code_page(QStringLiteral("UTF-8")));
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\r\nkfm, stages/caf\xE9.def\r\n; \xE9t\xE9\r\n"));

        // An ASCII file takes any code page; the edit is encoded in the last one.
        doc.load("[Characters]\r\nkfm, random\r\n", QStringLiteral("GBK"));
        QVERIFY(doc.set_character(0, QString::fromUtf8("stages/武道馆.def"), QStringLiteral("1")));
        // The check looks at the loaded bytes, which are ASCII, and not at the pending edit. The
        // edit is held as text and comes out in UTF-8 next.
        QVERIFY(doc.set_code_page(QStringLiteral("UTF-8")));
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\r\nkfm, ") + QString::fromUtf8("stages/武道馆.def").toUtf8()
                                     + "\r\n");
        QVERIFY(doc.set_code_page(QStringLiteral("windows-1252")));
        // The switch succeeds although windows-1252 has no such characters. unencodable_lines() is
        // what reports the problem, so it has to be asked before saving; going back to GBK empties
        // the list, as the text itself was kept.
        QCOMPARE(doc.unencodable_lines(), QStringList{QString::fromUtf8("kfm, stages/武道馆.def")});
        QVERIFY(doc.set_code_page(QStringLiteral("GBK")));
        QVERIFY(doc.unencodable_lines().isEmpty());
        doc.mark_saved();
        // mark_saved() makes the current bytes the new original, now with the stage in GBK. From
        // here on the file is no longer plain ASCII.
        QCOMPARE(doc.original_bytes(), QByteArray("[Characters]\r\nkfm, stages/\xCE\xE4\xB5\xC0\xB9\xDD.def\r\n"));
        QCOMPARE(doc.stage(0), QString::fromUtf8("stages/武道馆.def"));
    }

    void utf16_rosters_are_read_and_written_in_utf16_data()
    {
        QTest::addColumn<bool>("little_endian");
        QTest::newRow("little endian") << true;
        QTest::newRow("big endian") << false;
    }
    void utf16_rosters_are_read_and_written_in_utf16()
    {
        QFETCH(bool, little_endian);
        const QString text = QString::fromUtf8("; 名单\r\n[Characters]\r\n格斗家/格斗家.def, random\r\n\r\n[ExtraStages]\r\nstages/a.def\r\n");
        const QByteArray bytes = utf16(text, little_endian);
        RosterDocument doc;
        // No code page is passed, so the byte-order mark alone has to tell the document how to
        // read the file.
        doc.load(bytes);
        QVERIFY(doc.is_utf16());
        QCOMPARE(doc.count(CHARS), 1);
        QCOMPARE(doc.path(CHARS, 0), QString::fromUtf8("格斗家/格斗家.def"));
        QCOMPARE(doc.to_bytes(), bytes);
        doc.append(CHARS, QString::fromUtf8("新人/新人.def"));
        QVERIFY(doc.set_character(0, QStringLiteral("stages/a.def"), QStringLiteral("2")));
        QVERIFY(doc.unencodable_lines().isEmpty());
        QString expected = text;
        // The appended path goes directly behind the last character line, before the blank line
        // and [ExtraStages]. The edited line gains its stage and ", order=2", and both lines end
        // in CRLF like the rest.
        expected.replace(QString::fromUtf8("格斗家.def, random\r\n"), QString::fromUtf8("格斗家.def, stages/a.def, order=2\r\n新人/新人.def\r\n"));
        QCOMPARE(doc.to_bytes(), utf16(expected, little_endian));
    }

    void a_doubled_byte_order_mark_is_read_as_one()
    {
        // The mark is there twice, six bytes in all. If just one were skipped, the other would
        // stand in front of "[Characters]" and the header would not match.
        const QByteArray bytes = "\xEF\xBB\xBF\xEF\xBB\xBF[Characters]\nkfm\n";
        RosterDocument doc;
        doc.load(bytes);
        QCOMPARE(doc.count(CHARS), 1);
        QCOMPARE(doc.path(CHARS, 0), QString("kfm"));
        doc.append(CHARS, QStringLiteral("ryo"));
        // Both marks are written back as they were read, and the new line takes the "\n" ending of
        // the file.
        QCOMPARE(doc.to_bytes(), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Characters]\nkfm\nryo\n"));
    }

    // A placeholder ("kfm" in a slot) with a stage or music of its own is a
    // slot of the select screen, not a copy of the character.
    void placeholders_with_their_own_parameters_are_no_copies()
    {
        RosterDocument doc;
        doc.load("[Characters]\n"
                 "kfm\n"
                 "kfm, random, order=2\n"
                 "kfm, stages/planned.def ; Ryu goes here\n"
                 "kfm, random, music=sound/planned.mp3\n"
                 "kfm,, order=3\n"
                 "kfm, RANDOM\n");
        std::vector<bool> is_slot;
        for (int e = 0; e < doc.count(CHARS); ++e)
            is_slot.push_back(doc.has_own_parameters(e));
        // Entries 2 and 3 have a stage and music of their own. An order alone (1 and 4) does not
        // make a slot, and neither does "RANDOM" (5), which means the default in any letter case.
        QCOMPARE(is_slot, std::vector<bool>({false, false, true, true, false, false}));
        const std::vector<int> partners = duplicate_partners(std::vector<QString>(6, QStringLiteral("chars/kfm/kfm.def")));
        // All six share one path. Entry 0 is the first and stays, 2 and 3 are left out as slots,
        // and 1, 4 and 5 remain as copies.
        QCOMPARE(later_copies(partners, is_slot), std::vector<int>({1, 4, 5}));
    }
};

TAVIRO_TEST(RosterBytesTest)
#include "roster_bytes_test.moc"
