/*
 * Checks how a display name is found for a character or stage that is listed by a relative path.
 * The path is normalised, a stored override under that key may win, and otherwise the name is read
 * from the [Info] block of the .def file, with a folder name or file stem as the last resort. The
 * helpers are tested alone and then together in the lookup. Qt Test runs a slot ending in _data
 * first and then its namesake once per row, so the columns must match the QFETCH names and types.
 */
#include "test_support.h"

#include "catalogue/def_names.h"

#include <QFileInfo>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

namespace {
// Marks a table row whose "file" is a folder or is missing altogether.
const QByteArray A_FOLDER = "<folder>";
// Both markers travel in the same column as real file contents, so no row may use either text as
// the bytes of a file.
const QByteArray NO_FILE = "<missing>";
} // namespace

class DefNamesTest : public QObject {
    Q_OBJECT
private slots:
    void norm_rel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes and parent prefix") << "..\\chars\\kfm\\kfm.def" << "chars/kfm/kfm.def";
        QTest::newRow("current folder and blanks") << "  ./chars/kfm.def " << "chars/kfm.def";
        QTest::newRow("leading slashes and dots mixed") << "/./../stages/a.def" << "stages/a.def";
        // The prefix is stripped by character and not by path segment, so the dot goes although it
        // is part of the folder's name. ".hidden/x.def" and "hidden/x.def" therefore share one
        // key.
        QTest::newRow("dot folder loses its dot") << ".hidden/x.def" << "hidden/x.def";
        QTest::newRow("inner segments, case, trailing slash stay") << "Chars//A/../B/" << "Chars//A/../B/";
        // Normalising twice must change nothing: the settings file trims the
        // keys it stores, so a key with a leading blank lost its override.
        QTest::newRow("blank uncovered by the prefix goes") << "./ x.def" << "x.def";
        // Dots, slashes, a blank, a tab and a vertical tab stand before the x in mixed order. One
        // pass for blanks followed by one for dots would stop too early; stripping has to go on
        // until some other character comes.
        QTest::newRow("blanks between prefix pieces go") << ". /\t../\v.x" << "x";
    }
    void norm_rel()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(_norm_rel(path), expected);
        QCOMPARE(_norm_rel(expected), expected);
    }

    void strip_inline_comment_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comment cut") << "name = Kfm ; old name" << "name = Kfm";
        QTest::newRow("semicolon inside double quotes") << "name = \"A;B\" ; c" << "name = \"A;B\"";
        // Only the character that opened the quote can close it. The apostrophe neither ends the
        // quoted part nor opens another, so the cut falls at the semicolon behind the closing
        // double quote.
        QTest::newRow("other quote inside quotes is text") << "name = \"it's;x\";y" << "name = \"it's;x\"";
        QTest::newRow("single quotes") << "name = 'a;b';c" << "name = 'a;b'";
        QTest::newRow("unclosed quote keeps the rest") << "name = \"abc ; def" << "name = \"abc ; def";
        QTest::newRow("whole line comment") << "  ; all comment" << "";
    }
    void strip_inline_comment()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(_strip_inline_comment(line), expected);
    }

    void parse_def_display_name_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        const QString fb = QStringLiteral("Folder");
        QTest::newRow("displayname wins over name") << QByteArray("[Info]\nname = \"Kfm\"\ndisplayname = \"Kung Fu Man\"\nauthor = x\n") << fb << "Kung Fu Man";
        QTest::newRow("empty displayname gives the name") << QByteArray("[Info]\ndisplayname = \"\"\nname = Kfm\n") << fb << "Kfm";
        QTest::newRow("displayname 'Name of' gives the name") << QByteArray("[Info]\nname = Kfm\nDisplayName = \"NAME OF character\"\n") << fb << "Kfm";
        // The third value contains the placeholder "name of" and is rejected. A rejected value
        // does not clear an accepted one: First gives way to Second, and Second stays.
        QTest::newRow("last accepted name wins") << QByteArray("[info]\nname = First\nname = Second\nname = name of x\n") << fb << "Second";
        QTest::newRow("keys in any case, no blanks") << QByteArray("[INFO]\nNAME=Loud\n") << fb << "Loud";
        QTest::newRow("quoted semicolon survives") << QByteArray("[Info]\nname = \"A;B\" ; comment\n") << fb << "A;B";
        QTest::newRow("semicolon outside quotes cuts") << QByteArray("[Info]\nname = Abc ; comment\n") << fb << "Abc";
        QTest::newRow("single quotes and blanks stripped") << QByteArray("[Info]\nname = ' Abc '\n") << fb << "Abc";
        QTest::newRow("unclosed quote") << QByteArray("[Info]\nname = \"Abc ; def\n") << fb << "Abc ; def";
        QTest::newRow("longer key is not a name line") << QByteArray("[Info]\nnames = X\nname_x = Y\n") << fb << "Folder";
        QTest::newRow("display name with a blank is neither") << QByteArray("[Info]\ndisplay name = X\n") << fb << "Folder";
        QTest::newRow("comment lines skipped") << QByteArray("[Info]\n; name = No\n# name = No\nname = Yes\n") << fb << "Yes";
        QTest::newRow("block ends at the next section") << QByteArray("[Info]\nauthor = a\n[Files]\nname = Late\n") << fb << "Folder";
        QTest::newRow("indented section header ends it too") << QByteArray("[Info]\n   [Files]\nname = Late\n") << fb << "Folder";
        QTest::newRow("blank lines belong to the block") << QByteArray("[Info]\n\n\nname = Later\n") << fb << "Later";
        // The search for "[Info]" is a plain text match, so the block opens inside the comment.
        // The real header then counts as the next section and ends the block after First, before
        // Second is reached.
        QTest::newRow("mention in a comment starts the block") << QByteArray("; see [Info] below\nname = First\n[Info]\nname = Second\n") << fb << "First";
        QTest::newRow("without [Info] the first 4000 characters") << QByteArray("name = Early\n") + QByteArray(5000, 'x') << fb << "Early";
        // The 4000 blanks use up the whole range searched when there is no [Info]. The newline
        // sits at index 4000 and the name line starts at 4001, just outside.
        QTest::newRow("without [Info] nothing beyond 4000 characters") << QByteArray(4000, ' ') + "\nname = Late\n" << fb << "Folder";
        QTest::newRow("[Info] after another section") << QByteArray("[Files]\nname = Early\n[iNfO]\nname = Late\n") << fb << "Late";
        QTest::newRow("placeholder beside other letters") << QByteArray("[Info]\nname = \"\xC3\x89lan NAME OF STAGE\"\n") << fb << "Folder";
        // The limit of 4000 characters applies only where [Info] is absent. Here the header starts
        // at offset 9000 and must still be found.
        QTest::newRow("[Info] far into the file") << QByteArray(9000, '\n') + "[Info]\nname = Deep\n" << fb << "Deep";
        QTest::newRow("'name of stage' after a prefix") << QByteArray("[Info]\nname = My name of stage\n") << fb << "Folder";
        QTest::newRow("rejected result gives the fallback untrimmed") << QByteArray("[Info]\nname = The Name Of Character\n") << "  fb " << "  fb ";
        // The quotes protect the semicolon from the comment cut, so unquoting leaves ";odd". That
        // value is then refused for its first character.
        QTest::newRow("result beginning with ';'") << QByteArray("[Info]\nname = \";odd\"\n") << fb << "Folder";
        QTest::newRow("empty file") << QByteArray() << fb << "Folder";
        QTest::newRow("empty file, no fallback: stem") << QByteArray() << QString() << "kfm";
        // The length is passed because the literal begins with a zero byte, which would end it if
        // it were measured as a C string. Three bytes, "[Info]" and a newline make 10, "name = B"
        // makes 18, and FF, "in" and a newline make 22. The stray FF has to come back as U+00FF
        // instead of spoiling the name.
        QTest::newRow("binary in no code page") << QByteArray("\x00\xff\xfe[Info]\nname = B\xffin\n", 22) << fb << QString::fromUtf8("B\u00FFin");
        QTest::newRow("apostrophe inside double quotes") << QByteArray("[Info]\nname = \"K'\"\n") << fb << "K'";
        // A lone apostrophe inside the value is text: it is not stripped, and it does not make the
        // display name lose to the name. A pair around the whole value, as in 'Kyo', would be
        // removed.
        QTest::newRow("single quotes only as a pair") << QByteArray("[Info]\nname = 'Kyo'\ndisplayname = O'Neil\n") << fb << "O'Neil";
        QTest::newRow("tabs, CRLF, displayname first") << QByteArray("[Info]\r\n\tdisplayname = \"Iori\"\r\n\tname = \"Yagami\"\r\n") << fb << "Iori";
        QTest::newRow("byte-order mark and CRLF") << QByteArray("\xEF\xBB\xBF[Info]\r\nname = Bom\r\n") << fb << "Bom";
        QTest::newRow("CR-only line endings") << QByteArray("[Info]\rname = Cr\r[Files]\rname = No\r") << fb << "Cr";
        QTest::newRow("a folder in the file's place") << A_FOLDER << fb << "Folder";
        QTest::newRow("missing file, no fallback") << NO_FILE << QString() << "kfm";
    }
    void parse_def_display_name()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        TempDir dir;
        QString path = dir.file(QStringLiteral("kfm.def"));
        // The path already names kfm.def in the temporary folder. A directory is made there for
        // one marker, nothing for the other, and otherwise the bytes are written, so the stem is
        // "kfm" in all three cases.
        if (bytes == A_FOLDER)
            dir.mkdir(QStringLiteral("kfm.def"));
        else if (bytes != NO_FILE)
            path = dir.write(QStringLiteral("kfm.def"), bytes);
        QCOMPARE(taviro::parse_def_display_name(path, fallback), expected);
    }

    void legacy_names_decode_in_their_code_page_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("roster_code_page");
        QTest::addColumn<QString>("expected");
        // One accented letter is valid GBK too: the roster's code page decides.
        QTest::newRow("Western name, Western roster") << "cp1252_short.def" << "windows-1252" << QString::fromUtf8("Destruída");
        // The expected name equals that of the row above: a roster in UTF-8 must not lead to the
        // letter being read as part of a GBK character.
        QTest::newRow("Western name, UTF-8 roster") << "cp1252_short.def" << "UTF-8" << QString::fromUtf8("Destruída");
        QTest::newRow("Chinese name") << "gbk_fighter.def" << "GBK" << QString::fromUtf8("中国格斗家");
    }
    void legacy_names_decode_in_their_code_page()
    {
        QFETCH(QString, file);
        QFETCH(QString, roster_code_page);
        QFETCH(QString, expected);
        const QString path = taviro_test::fixture(QStringLiteral("catalogue/encodings/") + file);
        QCOMPARE(taviro::parse_def_display_name(path, QString(), roster_code_page), expected);
    }

    void a_large_file_is_read_whole()
    {
        // "[Info]" and a two-byte character both cross a 64 KiB boundary.
        TempDir dir;
        // The semicolons fill offsets 0 to 65532 and the newline takes 65533. "[I" then lies at
        // 65534 and 65535, and "nfo]" begins the next 64 KiB.
        QByteArray bytes(65533, ';');
        bytes += "\n[Info]\n";
        // The size is 65541 here, so 131072 - 65541 - 11 gives 65520 blanks and a new size of
        // 131061. "name = Jos" takes the next 10 bytes, which puts C3 at 131071 and A9 at 131072.
        // A change to the texts before or after needs this sum done again.
        bytes += QByteArray(65536 * 2 - bytes.size() - 11, ' '); // "\xC3" ends the second chunk
        bytes += "name = Jos\xC3\xA9\n[Files]\n";
        const QString path = dir.write(QStringLiteral("big.def"), bytes);
        QCOMPARE(taviro::parse_def_display_name(path), QString::fromUtf8("Jos\xC3\xA9"));
    }

    void fallback_names_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("character in its own folder") << "chars/kfm/kfm.def" << "char" << "kfm";
        // This row tells the folder rule from the stem rule: the parent folder gives "chars",
        // where the stem would give "kfm". In the row above both give the same.
        QTest::newRow("character directly in a top folder") << "chars/kfm.def" << "char" << "chars";
        QTest::newRow("character by bare name") << "kfm" << "char" << "kfm";
        QTest::newRow("stage always the stem") << "stages/night/dojo.def" << "stage" << "dojo";
    }
    void fallback_names()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(def_fallback_name(key, kind), expected);
    }

    void lookup_uses_overrides_by_exact_normalised_path()
    {
        TempDir engine;
        engine.write(QStringLiteral("chars/kfm/kfm.def"), "[Info]\nname = Kung Fu Man\n");
        OrderedStringMap overrides;
        overrides.set(QStringLiteral("chars/kfm/kfm.def"), QStringLiteral("Mine"));
        // The key is stored in normalised form and the path is passed with backslashes and a
        // parent prefix, so the override is found only if the lookup normalises first.
        QCOMPARE(lookup_display_name(engine.path(), overrides, "..\\chars\\kfm\\kfm.def", true, "char"), QString("Mine"));
        // Letter case counts for the override, not for the file system here.
        QCOMPARE(lookup_display_name(engine.path(), overrides, "Chars/kfm/kfm.def", true, "char"),
                 QFileInfo::exists(engine.file("Chars/kfm/kfm.def")) ? QString("Kung Fu Man") : QString("kfm"));
        // With false the stored "Mine" is passed over and the name comes from the file. The
        // unfamiliar kind does no harm, as the fallback is not needed.
        QCOMPARE(lookup_display_name(engine.path(), overrides, "chars/kfm/kfm.def", false, "other"), QString("Kung Fu Man"));
        QCOMPARE(lookup_display_name(engine.path(), overrides, "chars/ghost/ghost.def", true, "char"), QString("ghost"));
        // Without an engine folder nothing is looked up in the working directory.
        QCOMPARE(lookup_display_name(QString(), {}, "chars/kfm/kfm.def", true, "char"), QString("kfm"));
    }

    void join_engine_path_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes become slashes") << "/e" << "chars\\a\\a.def" << "/e/chars/a/a.def";
        // Joining converts the slashes but does not strip the prefix as _norm_rel does.
        QTest::newRow("leading ./ stays") << "/e" << "./a.def" << "/e/./a.def";
        QTest::newRow("absolute replaces the folder") << "/e" << "/other/a.def" << "/other/a.def";
        // The result stays empty instead of "a.def", which would be resolved against the working
        // directory.
        QTest::newRow("no engine folder") << "" << "a.def" << "";
    }
    void join_engine_path()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rel);
        QFETCH(QString, expected);
        QCOMPARE(taviro::join_engine_path(engine, rel), expected);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included below
// it or its meta-object is missing at link time.
TAVIRO_TEST(DefNamesTest)
#include "def_names_test.moc"
