/*
 * Checks the functions that turn roster bytes into text and entries, and table rows back into
 * bytes. Bytes go through decode_roster() and parse_roster() into rows, and a save puts the lines
 * made from those rows into each section before encode_roster() restores the encoding. Here a
 * section's entries are rewritten from the rows, not edited line by line. The helpers stand in for
 * the tables, so no window or model is needed.
 */
#include "test_support.h"

#include "catalogue/roster_file.h"

#include <QFile>
#include <QTest>

using namespace taviro;

namespace {

QByteArray fixture_bytes(const QString& name)
{
    QFile f(taviro_test::fixture(QStringLiteral("catalogue/roster/") + name));
    // qFatal ends the whole run, because an empty array would look like an empty roster in the
    // comparisons.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// "path|stage" per character, as the tests spell them.
QStringList character_pairs(const RosterEntries& entries)
{
    QStringList out;
    for (const RosterCharacter& c : entries.characters)
        out << c.path + QLatin1Char('|') + c.stage;
    return out;
}

// What Save does with the tables as the reader filled them.
QByteArray save_both(const QByteArray& bytes, const std::vector<QStringList>& chars, const std::vector<QStringList>& stages)
{
    RosterText roster = decode_roster(bytes);
    // The line ending is taken from the text before either section is replaced, so both get the
    // file's own; LF serves when the text has no break at all.
    const QString nl = first_line_ending(roster.text, QStringLiteral("\n"));
    roster.text = replace_roster_section(roster.text, QStringLiteral("Characters"), character_lines(chars), nl);
    // The second replacement works on the result of the first. Only the text of the RosterText
    // changes; what decoding noted about the encoding stays for encode_roster().
    roster.text = replace_roster_section(roster.text, QStringLiteral("ExtraStages"), stage_lines(stages), nl);
    return encode_roster(roster);
}

// Cells follow the table's column order: name, stage, order, path for characters, and name, path
// for stages. The name and the order 1 are made up here, since the reader's pairs do not use them.
// Stage rows are appended through the pointer, so it must not be null and should point to an empty
// vector.
std::vector<QStringList> rows_as_read(const RosterEntries& entries, std::vector<QStringList>* stages)
{
    std::vector<QStringList> chars;
    for (const RosterCharacter& c : entries.characters)
        chars.push_back({QStringLiteral("name"), c.stage, QStringLiteral("1"), c.path});
    for (const QString& path : entries.stages)
        stages->push_back({QStringLiteral("name"), path});
    return chars;
}

} // namespace

class RosterFileTest : public QObject {
    Q_OBJECT
private slots:
    void read_and_save_round_trip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("stages");
        // The last entry has no comma to end its path, so the text after the semicolon is read as
        // part of the path.
        QTest::newRow("comments, lower-case header, parameters, other sections")
            << "commented"
            << QStringList{"kfm|stages/dojo.def", "ryoma|random", "chars\\lina\\lina.def|random", "aiko ; no comma before this comment|random"}
            << QStringList{"stages/dojo.def", "stages/harbor.def"};
        QTest::newRow("duplicate sections, indented header, no final newline")
            << "duplicates" << QStringList{"kfm|random", "[Options]|random", "ryoma|random"} << QStringList{};
        QTest::newRow("CR-only line endings") << "cr_only" << QStringList{"kfm|random"} << QStringList{"s.def"};
        QTest::newRow("mixed line endings") << "mixed" << QStringList{"kfm|random"} << QStringList{"s.def"};
        // The mark announces UTF-8, but the bytes behind it are Windows-1252 and must be read as
        // such.
        QTest::newRow("Windows-1252 behind a byte-order mark")
            << "cp1252" << QStringList{QString::fromUtf8("chars/Jos\u00e9/jos\u00e9.def|stages/caf\u00e9.def")}
            << QStringList{QString::fromUtf8("stages/caf\u00e9.def")};
    }
    void read_and_save_round_trip()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, stages);
        const QByteArray input = fixture_bytes(name + QStringLiteral(".def"));
        const RosterEntries entries = parse_roster(decode_roster(input).text);
        QCOMPARE(character_pairs(entries), characters);
        QCOMPARE(entries.stages, stages);

        std::vector<QStringList> stage_rows;
        const std::vector<QStringList> char_rows = rows_as_read(entries, &stage_rows);
        const QByteArray saved = save_both(input, char_rows, stage_rows);
        // The first save is compared with a file of its own, not with the input, because rewriting
        // a section may change its layout.
        QCOMPARE(saved, fixture_bytes(name + QStringLiteral(".expected.def")));
        // A second Save of the same tables changes nothing.
        QCOMPARE(save_both(saved, char_rows, stage_rows), saved);
    }

    void edited_rows_are_written_as_they_stand()
    {
        const QByteArray input = "[Characters]\nkfm, random\n[ExtraStages]\ns.def\n";
        const std::vector<QStringList> chars = {
            {"Kfm", "", "3", "kfm"},                   // no stage: the order moves up
            {"A", "stages/x.def", "", "chars\\a.def"}, // no order: no order field
            {"Short"},                                 // a row missing cells
        };
        const QByteArray saved = save_both(input, chars, {{"S", "s2.def"}});
        // The names "Kfm" and "A" are not written. The short row has no path and leaves an empty
        // line, and a second one separates the next header, hence three breaks in a row.
        QCOMPARE(saved, QByteArray("[Characters]\nkfm, order=3\nchars\\a.def, stages/x.def\n\n\n[ExtraStages]\ns2.def\n"));
        // Reading it back puts the order parameter into the stage position.
        QCOMPARE(character_pairs(parse_roster(decode_roster(saved).text)),
                 QStringList({"kfm|order=3", "chars\\a.def|stages/x.def"}));
    }

    void empty_tables_leave_the_headers_with_an_empty_line()
    {
        const QByteArray saved = save_both("[Characters]\nkfm\n[ExtraStages]\ns.def\n", {}, {});
        // An empty table still writes one empty line under its header. [Characters] has a second
        // one, which separates it from [ExtraStages].
        QCOMPARE(saved, QByteArray("[Characters]\n\n\n[ExtraStages]\n\n"));
    }

    void a_missing_section_is_not_added()
    {
        const QByteArray input = "; only options\n[Options]\nx = 1\n";
        // Rows are passed in, but there is no header to put them under, so the text comes back
        // unchanged.
        QCOMPARE(save_both(input, {{"K", "random", "1", "kfm"}}, {{"S", "s.def"}}), input);
        const RosterEntries entries = parse_roster(decode_roster(input).text);
        QVERIFY(entries.characters.empty());
        QVERIFY(entries.stages.isEmpty());
    }

    void decoding_keeps_every_byte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cp1252");
        QTest::addColumn<bool>("text_mark"); // the text itself begins with U+FEFF
        // The leading mark is taken off the text and written again by encode_roster(), so the text
        // does not begin with it.
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF[Characters]\nJos\xC3\xA9\n") << false << false;
        // The second mark is text: it was dropped while decoding and the save
        // lost three bytes of the file.
        QTest::newRow("UTF-8 with two byte-order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Characters]\n") << false << true;
        QTest::newRow("a mark only in the middle") << QByteArray("a\xEF\xBB\xBF\n") << false << false;
        // 0xE9 before a space is not valid UTF-8, which leads to Windows-1252. The bytes with no
        // character there must still come back.
        QTest::newRow("Windows-1252, including the undefined bytes") << QByteArray("Jos\xE9 \x81\x8D\x8F\x90\x9D\x80") << true << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void decoding_keeps_every_byte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cp1252);
        QFETCH(bool, text_mark);
        const RosterText roster = decode_roster(bytes);
        // The bytes could survive a round trip through the wrong code page, so the choice itself
        // is checked as well.
        QCOMPARE(roster.cp1252, cp1252);
        QCOMPARE(roster.text.startsWith(QChar(0xFEFF)), text_mark);
        QCOMPARE(encode_roster(roster), bytes);
    }
};

TAVIRO_TEST(RosterFileTest)
#include "roster_file_test.moc"
