/*
 * Checks how sound files are listed from an engine folder, how a stage definition's text yields
 * its music path, and how the launch choice settles on one track or none. Qt Test runs each
 * private slot as a test, except that a slot ending in _data fills the rows for the slot it is
 * named after. Tests that touch the disk build their own TempDir, so no files pass from one to
 * another.
 */
#include "test_support.h"

#include "common/tree_listing.h"
#include "versus/music_selector.h"

#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

class MusicSelectorTest : public QObject {
    Q_OBJECT
private slots:
    void sound_files_sorted_by_lower_case_path()
    {
        TempDir engine;
        engine.write("sound/b.ogg", "x");
        engine.write("sound/A.mp3", "x");
        // Upper-case .WAV is expected on every platform, unlike the mixed-case .Ogg below.
        engine.write("sound/sub/c.WAV", "x");
        engine.write("sound/sub/deeper/d.wav", "x");
        engine.write("sound/readme.txt", "x");
        engine.write("sound/mixed.Ogg", "x"); // mixed-case extension: only Windows matches it
        engine.write("music/elsewhere.mp3", "x");
        QStringList expected{"sound/A.mp3", "sound/b.ogg", "sound/sub/c.WAV", "sound/sub/deeper/d.wav"};
        // Index 2 keeps the lower-case order: "sound/mixed.Ogg" falls after "sound/b.ogg" and
        // before "sound/sub/c.WAV".
        if (taviro::platform::FILE_NAME_CASE == Qt::CaseInsensitive)
            expected.insert(2, "sound/mixed.Ogg");
        QCOMPARE(list_sound_files(engine.path()), expected);
        // Load All answers from its listing of the engine folder: the same list.
        const TreeListing tree = TreeListing::walk(engine.path());
        QCOMPARE(list_sound_files(engine.path(), &tree), expected);
    }

    void names_equal_in_lower_case_keep_the_order_found()
    {
        if (taviro::platform::FILE_NAME_CASE == Qt::CaseInsensitive)
            QSKIP("two names that differ in letter case only name one file here");
        TempDir engine;
        // Both .wav names compare equal as "sound/x.wav", so only a stable sort keeps them as
        // found; plain byte order would put X.WAV first. X.OGG leads because "ogg" sorts before
        // "wav".
        engine.write("sound/X.WAV", "x");
        engine.write("sound/x.wav", "x");
        engine.write("sound/X.OGG", "x");
        // Patterns run lower case first, so x.wav is found before X.WAV.
        QCOMPARE(list_sound_files(engine.path()), QStringList({"sound/X.OGG", "sound/x.wav", "sound/X.WAV"}));
    }

    void no_sound_folder_or_no_engine_folder_gives_nothing()
    {
        TempDir engine;
        QVERIFY(list_sound_files(engine.path()).isEmpty());
        // Works because nothing named sound exists yet; from here the path exists but can't be
        // descended into.
        engine.write("sound", "a file, not a folder");
        QVERIFY(list_sound_files(engine.path()).isEmpty());
        const TreeListing tree = TreeListing::walk(engine.path());
        QVERIFY(list_sound_files(engine.path(), &tree).isEmpty());
        QVERIFY(list_sound_files(QString()).isEmpty());
    }

    void stage_music_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("music");
        QTest::newRow("quoted with backslashes") << "[Info]\nname = x\n[Music]\nbgmusic = \"sound\\stages\\temple.mp3\"\nbgvolume = 255\n"
                                                  << "sound/stages/temple.mp3";
        // The fallback to the whole text applies only when there is no [Music] header; the "only
        // the Music block" row shows that a block without a track still blocks it.
        QTest::newRow("no Music section: whole text searched") << "[Info]\nname=x\n[BGdef]\nbgm = sound/a.ogg\n" << "sound/a.ogg";
        QTest::newRow("empty bgmusic, then bgm") << "[Music]\nbgmusic =\nbgm = 'b.ogg'\n" << "b.ogg";
        QTest::newRow("only the Music block") << "[Music]\nbgvolume = 1\n[Other]\nbgmusic = other.mp3\n" << "";
        QTest::newRow("Music block first, other sections ignored") << "[Other]\nmusic = wrong.mp3\n[MUSIC]\nMusic = right.mp3\n" << "right.mp3";
        // Each key merely starts with an accepted one (bgm, music), so prefix matching would
        // wrongly return 100, 1 or x.
        QTest::newRow("longer key is not the key") << "[Music]\nbgmvolume = 100\nbgm.loop = 1\nmusicfile = x\n" << "";
        QTest::newRow("comment cut, quoted semicolon kept") << "[Music]\n; bgmusic = no.mp3\nbgmusic = \"a;b.mp3\" ; note\n" << "a;b.mp3";
        QTest::newRow("blanks before =, CRLF endings") << "[Music]\r\nBGMusic\t  =  x.mp3  \r\n" << "x.mp3";
        QTest::newRow("indented next section ends the block") << "[Music]\n  [Next]\nbgmusic = n.mp3\n" << "";
        QTest::newRow("nothing") << "" << "";
    }
    void stage_music()
    {
        QFETCH(QString, text);
        QFETCH(QString, music);
        QCOMPARE(stage_music_from_text(text), music);
    }

    void stage_music_file_must_be_a_readable_text_file()
    {
        TempDir engine;
        // The path must be decoded as UTF-8, and the stray 0xFF, which is never valid UTF-8, must
        // not fail the read or end up in the result.
        const QString good = engine.write("stages/a.def", "[Music]\r\nbgmusic = sound/\xE6\x97\xA5.mp3\xFF\r\n");
        QCOMPARE(stage_music_from_file(good), QString::fromUtf8("sound/\xE6\x97\xA5.mp3"));
        QVERIFY(stage_music_from_file(engine.file("stages/missing.def")).isEmpty());
        QVERIFY(stage_music_from_file(engine.mkdir("stages/folder.def")).isEmpty());
        // The explicit length of 34 keeps the bytes after the embedded zeros, which would
        // otherwise end the string at 4. "\x7f" stands apart because E is a hex digit and would
        // join the escape.
        const QByteArray binary("\x7f" "ELF\0\0\0[Music]\nbgmusic = junk.mp3\n", 34);
        QVERIFY(stage_music_from_file(engine.write("stages/binary.def", binary)).isEmpty());
        QByteArray huge("[Music]\nbgmusic = big.mp3\n");
        // The text before the padding is valid, so size alone must cause the empty result: 26
        // bytes plus 5 MiB of spaces.
        huge.append(QByteArray(5 * 1024 * 1024, ' '));
        QVERIFY(stage_music_from_file(engine.write("stages/huge.def", huge)).isEmpty());
    }

    void music_for_launch_data()
    {
        QTest::addColumn<bool>("music_on");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "<none>" for no music
        // The switch outranks the text: a named file is still ignored when music is off.
        QTest::newRow("music off") << false << "sound/a.mp3" << "<none>";
        QTest::newRow("default entry: stage music") << true << "(default / stage)" << "stage.mp3";
        QTest::newRow("empty text: stage music") << true << "  " << "stage.mp3";
        QTest::newRow("other default wording") << true << "(DEFAULT)" << "stage.mp3";
        QTest::newRow("stage entry") << true << "(Stage)  sound/s.ogg " << "sound/s.ogg";
        QTest::newRow("file with backslashes") << true << " C:\\Music\\x.mp3 " << "C:/Music/x.mp3";
    }
    void music_for_launch()
    {
        QFETCH(bool, music_on);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto result = taviro::music_for_launch(music_on, text, [] { return QStringLiteral("stage.mp3"); });
        QCOMPARE(result.value_or(QStringLiteral("<none>")), expected);
    }
};

// The .moc include must follow the class, since Q_OBJECT is used in a .cpp file and the generated
// code needs the full definition.
TAVIRO_TEST(MusicSelectorTest)
#include "music_selector_test.moc"
