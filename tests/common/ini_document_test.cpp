/*
 * Checks that an INI document can be parsed, edited and written back with nothing changed but what
 * was asked for. The tests compare whole byte strings, so spacing, comments, line endings and
 * blank lines all count. Several also parse the output again, because an edit has to mean the same
 * in memory as it does once reread from disk.
 */
#include "test_support.h"

#include "common/ini_document.h"

#include <QTest>

using taviro::IniDocument;

class IniDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void untouched_document_round_trips_byte_for_byte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bom, comments, blank lines") << QByteArray("\xEF\xBB\xBF; top\n\n[A]\nk = v\n# c\n\n");
        QTest::newRow("entries before any section") << QByteArray("loose = 1\nno equals here\n[S]\nx=1");
        QTest::newRow("mixed line endings, no final newline") << QByteArray("[A]\r\na = 1\rb = 2\nc = 3");
        // The length is given because a plain literal would stop at the NUL: 4 bytes for the
        // header line, 4 for "k = ", then NUL, two high bytes and the newline make 12.
        QTest::newRow("NUL bytes and binary") << QByteArray("[A]\nk = \0\xff\xfe\n", 12);
        QTest::newRow("repeated keys and sections") << QByteArray("[A]\nk = 1\nk = 2\n[B]\n[A]\nk = 3\n");
    }
    void untouched_document_round_trips_byte_for_byte()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(IniDocument::parse(bytes).to_bytes(), bytes);
    }

    void reading_takes_the_last_of_repeated_keys_verbatim()
    {
        // Keys and section names are case-sensitive: "K" keeps its own value and section "a" is
        // not found. The three lines come down to two entries, with the last "k" winning. After
        // the first "=", everything belongs to the value, further "=" and ";" included.
        const auto doc = IniDocument::parse("[A]\nk = 1\nK = upper\nk = a=b %x ;not a comment\n");
        QCOMPARE(doc.value("A", "k").value(), QString("a=b %x ;not a comment"));
        QCOMPARE(doc.value("A", "K").value(), QString("upper"));
        QVERIFY(!doc.value("a", "k").has_value());
        QCOMPARE(doc.entries("A").size(), size_t(2));
    }

    void byte_order_mark_counts_only_at_the_start_of_the_file()
    {
        // Found by fuzzing: a key beginning with U+FEFF on a later line lost it.
        const auto doc = IniDocument::parse("\xEF\xBB\xBF[A]\n\xEF\xBB\xBFk = v\n");
        // The mark at the start is not part of the section name, while the same three bytes on the
        // second line stay in the key as U+FEFF.
        QCOMPARE(doc.sections(), QStringList({"A"}));
        QCOMPARE(doc.entries("A").at(0).first, QString(QChar(0xFEFF)) + "k");
    }

    void setting_changes_only_the_value_in_place()
    {
        auto doc = IniDocument::parse("; c\r\n[Video]\r\nWidth=640 \r\n; keep\r\nWidth = 320\r\n\r\n[Other]\r\nx = 1\r\n");
        // Both Width lines get the new value, so no stale duplicate is left behind. The missing
        // blanks around the first "=", the blank after 640 and the CRLF endings stay as they were.
        doc.set("Video", "Width", "1280");
        QCOMPARE(doc.to_bytes(), QByteArray("; c\r\n[Video]\r\nWidth=1280 \r\n; keep\r\nWidth = 1280\r\n\r\n[Other]\r\nx = 1\r\n"));
    }

    void setting_a_value_again_gives_what_a_reread_file_gives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        QTest::newRow("value, then empty") << QByteArray("[A]\nk = x \n") << "";
        QTest::newRow("value, then another") << QByteArray("[A]\nk = x \n") << "longer";
        QTest::newRow("empty, then empty") << QByteArray("[A]\nk =\t\n") << "";
    }
    void setting_a_value_again_gives_what_a_reread_file_gives()
    {
        // Found by fuzzing: after an empty value, the next value went before
        // the blanks that had followed "=".
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        auto doc = IniDocument::parse(bytes);
        doc.set("A", "k", first);
        auto reread = IniDocument::parse(doc.to_bytes());
        // Emptying "k = x " leaves blanks from both sides of the value next to each other, and a
        // reread file cannot tell which side each came from. Setting "y" on both copies shows that
        // the edited document places it where the reread one does.
        doc.set("A", "k", "y");
        reread.set("A", "k", "y");
        QCOMPARE(doc.to_bytes(), reread.to_bytes());
    }

    void a_new_key_keeps_the_lines_around_it_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // The new key goes after the section's last entry and before the blank line, with the CR
        // ending of its neighbours. In the second row it ends in LF like the line above it,
        // although the header ends in CR.
        QTest::newRow("CR file") << QByteArray("[A]\ra = 1\r\r[B]\r") << QByteArray("[A]\ra = 1\rk = v\r\r[B]\r");
        // Found by fuzzing: the new line's CR and the empty line's LF read
        // back as one line break, and the empty line was gone.
        QTest::newRow("CR first, then an empty LF line")
            << QByteArray("[A]\ra = 1\n\n[B]\n") << QByteArray("[A]\ra = 1\nk = v\n\n[B]\n");
    }
    void a_new_key_keeps_the_lines_around_it()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        auto doc = IniDocument::parse(bytes);
        doc.set("A", "k", "v");
        QCOMPARE(doc.to_bytes(), expected);
        QCOMPARE(IniDocument::parse(doc.to_bytes()).value("A", "k").value(), QString("v"));
    }

    void new_keys_end_their_section_and_new_sections_end_the_file()
    {
        auto doc = IniDocument::parse("[A]\na = 1\n\n[B]\nb = 2");
        // Covers three places for a new key: before the blank line that closes A, after a last
        // line that has no newline and must first be given one, and in a section that does not
        // exist yet. The new section C is written at the end with a blank line after it.
        doc.set("A", "new", "x");
        doc.set("B", "more", "y");
        doc.set("C", "c", "z");
        QCOMPARE(doc.to_bytes(), QByteArray("[A]\na = 1\nnew = x\n\n[B]\nb = 2\nmore = y\n[C]\nc = z\n\n"));
        QCOMPARE(doc.sections(), QStringList({"A", "B", "C"}));
    }
};

TAVIRO_TEST(IniDocumentTest)
#include "ini_document_test.moc"
