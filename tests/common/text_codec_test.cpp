/*
 * Checks the helpers that turn bytes into text, cut text into lines, blocks and keys, and read or
 * write files. The text checks compare results for short literals chosen around edge cases. The
 * file checks work in a temporary folder and also put a folder, a missing path or a pipe where a
 * file is expected. Two tests use a simpler reference in place of fixed results: block_lines must
 * agree with a split of the whole text, and read_file_quickly with read_file.
 */
#include "test_support.h"

#include "common/file_io.h"
#include "common/text_codec.h"

#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace taviro;

class TextCodecTest : public QObject {
    Q_OBJECT
private slots:
    void utf8_decoding_drops_only_undecodable_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain ASCII") << QByteArray("chars/kfm/kfm.def") << QString("chars/kfm/kfm.def");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("valid") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café");
        // In UTF-8, E9 opens a three-byte sequence that "!" cannot continue. Only E9 is dropped;
        // the "!" must not be swallowed with it.
        QTest::newRow("lone latin-1 byte") << QByteArray("caf\xE9!") << QString("caf!");
        // E2 82 are the first two of three bytes. Both go, and no replacement character is left
        // behind.
        QTest::newRow("truncated sequence at end") << QByteArray("ab\xE2\x82") << QString("ab");
        // C0 AF is an overlong form of "/", and ED A0 80 encodes a surrogate; UTF-8 forbids both.
        // The literals are split because b and c are hex digits and would otherwise join the
        // escape before them.
        QTest::newRow("overlong and surrogate") << QByteArray("a\xC0\xAF" "b\xED\xA0\x80" "c") << QString("abc");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx") << QString("x");
        // Outside the basic plane, so the QString holds it as a surrogate pair. Dropping encoded
        // surrogates must not harm it.
        QTest::newRow("emoji kept") << QByteArray("\xF0\x9F\x8F\x86") << QString::fromUtf8("\U0001F3C6");
    }
    void utf8_decoding_drops_only_undecodable_bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decode_utf8_lossy(bytes), text);
    }

    void cp1252_round_trips_every_byte()
    {
        // All 256 values are included, also the few that cp1252 leaves undefined, so no byte may
        // be lost or merged with another.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(encode_cp1252(decode_cp1252(all)), all);
        // These two bytes tell cp1252 from Latin-1, where they are control characters instead of
        // the euro sign and an opening quote.
        QCOMPARE(decode_cp1252("\x80\x93"), QString::fromUtf8("\u20AC\u201C"));
        QVERIFY(!is_valid_utf8("\xE9t\xE9"));
    }

    void newline_normalisation()
    {
        // CR LF counts as one break: replacing CR and LF separately would double the line end
        // after "a".
        QCOMPARE(normalize_newlines("a\r\nb\rc\nd", "\r\n"), QString("a\r\nb\r\nc\r\nd"));
    }

    void atomic_write_keeps_the_old_file_when_it_cannot_write()
    {
        taviro_test::TempDir dir;
        const QString target = dir.write("keep.txt", "old");
        QString error;
        QVERIFY(write_file_atomic(target, "new", &error));
        QCOMPARE(dir.read("keep.txt"), QByteArray("new"));
        // A folder in the place of the file: the write fails with a reason.
        dir.mkdir("folder");
        QVERIFY(!write_file_atomic(dir.file("folder"), "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!read_file(dir.file("folder")).has_value());
        // The parent folders do not exist; the write fails instead of creating them.
        QVERIFY(!write_file_atomic(dir.file("missing/deeper/file"), "x", &error));
    }

    void lines_and_blocks()
    {
        // Empty text is one empty line, not an empty list, and in the same way a final line break
        // yields a last empty line.
        QCOMPARE(split_lines(u""), QStringList{""});
        QCOMPARE(split_lines(u"a\r\nb\rc\nd\n"), QStringList({"a", "b", "c", "d", ""}));
        QCOMPARE(split_lines(u"a\n\r\nb"), QStringList({"a", "", "b"}));
        const QString text = "x = 1\r\n[info] rest\r\n name = A\r\n  [Next]\r\nname = B";
        // The header matches in any letter case and the rest of its line becomes the first entry.
        // The indented "[Next]" still ends the block, while the blanks before "name" are kept.
        QCOMPARE(block_lines(text, QLatin1StringView("[Info]")), QStringList({" rest", " name = A"}));
        // Without the section, the lines come from the start of the text, here cut to 8
        // characters: five for "x = 1", two for the line break and one for "[".
        QCOMPARE(block_lines(text, QLatin1StringView("[Music]"), 8), QStringList({"x = 1", "["}));
        QCOMPARE(block_lines(text, QLatin1StringView("[Music]")).size(), 5);
        // A block is the header line's rest and every line up to the next
        // section, as if the whole text had been split into lines first.
        const auto whole_split = [](const QString& t) {
            const qsizetype at = t.indexOf(QLatin1StringView("[Info]"), 0, Qt::CaseInsensitive);
            QStringList block;
            // The 6 is the length of "[Info]". The samples below all contain that header in some
            // letter case, so the position found is not -1.
            const QStringList lines = split_lines(QStringView(t).mid(at + 6));
            for (qsizetype i = 0; i < lines.size() && (i == 0 || !lines[i].trimmed().startsWith(u'[')); ++i)
                block << lines[i];
            return block;
        };
        // The samples mix line ends, blank lines and missing final breaks. In the last one "[x"
        // has no closing bracket and ends the block all the same.
        for (const char* t : {"[Info]", "[Info]\n", "[info]\r\n", "[Info]\rname = A\r", "[Info]\n\r\nname = A\n\n",
                              "[Info] x\r\n\r\n[Files]\nname = B", "a\n[INFO]name = A\n [Files]", "[Info]\n[Files]\n",
                              "[Info]\nname = A\r\n\t[x\r\nname = B\r\n"})
            QCOMPARE(block_lines(QString::fromLatin1(t), QLatin1StringView("[Info]")), whole_split(QString::fromLatin1(t)));
        // "key = value" lines: any letter case, blanks before "=", the whole key.
        QCOMPARE(value_after_key(u"spr = a.sff", QLatin1StringView("spr")), 5);
        QCOMPARE(value_after_key(u"SPR\t\t=a", QLatin1StringView("spr")), 6);
        QCOMPARE(value_after_key(u"sprite = a.sff", QLatin1StringView("spr")), -1);
        QCOMPARE(value_after_key(u"spr a.sff", QLatin1StringView("spr")), -1);
        QCOMPARE(value_after_key(u"spr", QLatin1StringView("spr")), -1);
        // Blanks before the key are not skipped; the key has to start at position 0.
        QCOMPARE(value_after_key(u" spr = a", QLatin1StringView("spr")), -1);
    }

    void read_file_reads_up_to_the_limit()
    {
        taviro_test::TempDir dir;
        const QString file = dir.write("ten.txt", "0123456789");
        QCOMPARE(*read_file(file), QByteArray("0123456789"));
        QCOMPARE(*read_file(file, 4), QByteArray("0123"));
        QCOMPARE(*read_file(file, 10), QByteArray("0123456789"));
        QCOMPARE(*read_file(file, 16 * 1024 * 1024), QByteArray("0123456789"));
        // A limit of 0 gives an empty result, which differs from the missing result of a failed
        // read.
        QCOMPARE(read_file(file, 0)->size(), 0);
        // A big file is held in as many bytes as it has, not a doubled buffer.
        const QByteArray big(300001, 'x');
        const auto whole = read_file(dir.write("big.txt", big));
        QCOMPARE(*whole, big);
        QVERIFY2(whole->capacity() < big.size() + 64, qPrintable(QString::number(whole->capacity())));
#ifdef Q_OS_LINUX
        // A file whose size the system does not tell is read whole all the same.
        QVERIFY(read_file(QStringLiteral("/proc/self/status"))->contains("Name:"));
#endif
        QString error;
        QVERIFY(!read_file(dir.file("missing.txt"), 4, &error));
        QVERIFY(!error.isEmpty());
        dir.mkdir("folder");
        // Cleared so that the text left by the missing file cannot satisfy the next check.
        error.clear();
        QVERIFY(!read_file(dir.file("folder"), 4, &error));
        QVERIFY(!error.isEmpty());
    }

    void the_quick_reader_reads_what_read_file_reads()
    {
        taviro_test::TempDir dir;
        QByteArray big;
        // Running numbers make the content differ along the file, so a block read twice or out of
        // place would show.
        for (int i = 0; big.size() < 100000; ++i)
            big += QByteArray::number(i) + ' ';
        const QStringList files{dir.write("ten.txt", "0123456789"), dir.write("big.txt", big), dir.write("empty.txt", ""),
                                dir.file("missing.txt"), dir.mkdir("folder")};
        for (const QString& file : files) {
            // The limits fall inside ten.txt (4), inside big.txt (16 KiB and 70000) and beyond
            // both (1 << 24), with zero and a negative value as special cases.
            for (const qint64 limit : {qint64(-1), qint64(0), qint64(4), qint64(16 * 1024), qint64(70000), qint64(1) << 24}) {
                const auto expected = read_file(file, limit);
                const auto quick = read_file_quickly(file, limit);
                QCOMPARE(quick.has_value(), expected.has_value());
                if (expected)
                    QCOMPARE(*quick, *expected);
            }
        }
#ifdef Q_OS_UNIX
        // A pipe with nobody writing: nothing to read, and no waiting for it.
        const QString pipe = dir.file("pipe.def");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Opening a pipe for reading normally waits for a writer, so a reader doing that would
        // hang here. A failed read and an empty one are both accepted.
        const auto from_pipe = read_file_quickly(pipe, 1024);
        QVERIFY(!from_pipe || from_pipe->isEmpty());
#endif
    }
};

TAVIRO_TEST(TextCodecTest)
#include "text_codec_test.moc"
