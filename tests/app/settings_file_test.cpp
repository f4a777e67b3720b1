/*
 * Checks how SettingsValues is turned into the bytes of the settings file and back. write_settings
 * is held to an exact text layout, read_settings to what it makes of written, hand-edited and
 * broken input. Two narrower readings, read_settings with WithoutNames and read_stored_names, are
 * compared with the whole-file reading instead of with fixed values. A change to how lines or
 * sections are recognised therefore has to reach all three readings alike.
 */
#include "test_support.h"

#include "app/settings_file.h"
#include "catalogue/def_names.h"

#include <QTest>

using namespace taviro;

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    // Compares whole bytes, so section order, the blanks around the equals sign and the empty line
    // after each section all count. Unset values such as Default and LifeBar are still written,
    // and a section without entries keeps its header.
    void written_file_has_the_fixed_layout()
    {
        SettingsValues v;
        v.engine_folder = "C:/Games/Taviro";
        v.language = "ja";
        v.current_motif = "data/system.def";
        v.char_names.set("chars/kfm/kfm.def", "Kung Fu Man");
        // An equals sign in a key would end the key too early on reading, so it is written as %3D,
        // while the slashes stay readable.
        v.char_names.set("chars/a=b/x.def", "Odd");
        QCOMPARE(write_settings(v, "\n"),
                 QByteArray("[General]\nTaviroFolder = C:/Games/Taviro\nLanguage = ja\n\n"
                            "[ScreenPack]\nCurrent = data/system.def\nDefault = \nLifeBar = \n\n"
                            "[CharacterNames]\nchars/kfm/kfm.def = Kung Fu Man\nchars/a%3Db/x.def = Odd\n\n"
                            "[StageNames]\n\n"));
    }

    // Each key holds something that could be taken for the syntax of the file, lost to trimming,
    // or confused with the escape itself. For example, chars/%3D/a.def must not come back as
    // chars/=/a.def, so a percent sign in the key needs care as well.
    void keys_the_ini_form_cannot_hold_read_back_unchanged_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("equals") << "chars/a=b/c.def";
        QTest::newRow("colon") << "C:/chars/x.def";
        QTest::newRow("leading bracket") << "[x]/y.def";
        QTest::newRow("leading semicolon") << ";odd/y.def";
        QTest::newRow("percent") << "chars/100%/a.def";
        QTest::newRow("percent escape lookalike") << "chars/%3D/a.def";
        QTest::newRow("trailing blank") << "chars/x/y.def ";
        QTest::newRow("non-ascii") << QString::fromUtf8("chars/ä日本/x.def");
    }
    void keys_the_ini_form_cannot_hold_read_back_unchanged()
    {
        QFETCH(QString, key);
        SettingsValues v;
        // The name has an equals sign of its own, which must come back as part of the value and
        // not split the line a second time.
        v.stage_names.set(key, "Name = with equals");
        const SettingsValues back = read_settings(write_settings(v, "\r\n"));
        QCOMPARE(back.stage_names.size(), size_t(1));
        QCOMPARE(back.stage_names.entries()[0].first, key);
        QCOMPARE(back.stage_names.entries()[0].second, QString("Name = with equals"));
    }

    // The record of given names is a section of its own after the fixed
    // four, which stay exactly as they were; its absence (an older copy's
    // file) is told apart from an empty record.
    void given_names_are_recorded_after_the_fixed_sections()
    {
        SettingsValues v;
        v.language = "en";
        v.char_names.set("chars/kfm/kfm.def", "Kung Fu Man");
        v.char_names.set("chars/ryo/ryo.def", "Ryo");
        v.char_names.set("chars/a=b/x.def", "Odd");
        v.stage_names.set("stages/x.def", "X");
        // These bytes are both the case without a record and the expected beginning of the longer
        // file below.
        const QByteArray older = write_settings(v, "\n");
        QVERIFY(!read_settings(older).given_names);

        // Kung Fu Man is stored but left out here, so a name can be known without being a given
        // one. In the file the prefix char: or stage: tells the two lists apart within one
        // section, and the key after it is escaped as in the name sections: chars/a=b/x.def
        // becomes char:chars/a%3Db/x.def.
        v.given_names = SettingsValues::GivenNames{{"chars/ryo/ryo.def", "chars/a=b/x.def"}, {"stages/x.def"}};
        const QByteArray written = write_settings(v, "\n");
        QVERIFY(written.startsWith(older));
        QCOMPARE(written.mid(older.size()),
                 QByteArray("[GivenNames]\nchar:chars/ryo/ryo.def = 1\nchar:chars/a%3Db/x.def = 1\nstage:stages/x.def = 1\n\n"));
        const SettingsValues back = read_settings(written);
        QVERIFY(back.given_names);
        QCOMPARE(back.given_names->characters, v.given_names->characters);
        QCOMPARE(back.given_names->stages, v.given_names->stages);
        QCOMPARE(back.char_names.entries(), v.char_names.entries());

        // What wins over the files: the given names in stored order, or all.
        const OrderedStringMap kept = names_given(back.char_names, back.given_names->characters);
        QCOMPARE(kept.entries(), (std::vector<std::pair<QString, QString>>{{"chars/ryo/ryo.def", "Ryo"}, {"chars/a=b/x.def", "Odd"}}));
        // No list at all keeps every name, whereas a list that is present but empty keeps none.
        QCOMPARE(names_given(back.char_names, std::nullopt).entries(), back.char_names.entries());
        QVERIFY(names_given(back.char_names, QStringList{}).empty());
        // An empty record must still leave its mark in the file. If it were skipped, it would read
        // back as no record, and every stored name would then count as given.
        v.given_names = SettingsValues::GivenNames{};
        QVERIFY(read_settings(write_settings(v, "\n")).given_names);
    }

    // The matches' window switch is a section of its own after all the
    // others, written only when on; files without it read as off.
    void match_window_switch_is_the_last_section()
    {
        SettingsValues v;
        v.language = "en";
        v.given_names = SettingsValues::GivenNames{{"chars/kfm/kfm.def"}, {}};
        const QByteArray off = write_settings(v, "\r\n");
        QVERIFY(!off.contains("MatchWindow"));
        QVERIFY(!read_settings(off).match_window_from_video);
        v.match_window_from_video = true;
        const QByteArray on = write_settings(v, "\r\n");
        // Turning the switch on only appends to the file; no earlier byte may change.
        QCOMPARE(on, off + "[MatchWindow]\r\nUseVideoSettings = 1\r\n\r\n");
        QVERIFY(read_settings(on).match_window_from_video);
        // The section header alone does not turn the switch on. The value decides, and blanks
        // around it are ignored.
        QVERIFY(!read_settings("[MatchWindow]\nUseVideoSettings = 0\n").match_window_from_video);
        QVERIFY(read_settings("[MatchWindow]\nUseVideoSettings =  1 \n").match_window_from_video);
    }

    void hand_written_file_is_read_verbatim()
    {
        // Neither the line before the first header nor the one without an equals sign disturbs the
        // reading. Of the two Language lines the later wins, blanks around the folder go, and a
        // semicolon inside a value starts no comment. The backslashes of the key are kept, as this
        // reading does not normalise paths.
        const QByteArray bytes = "stray = before\n[General]\nTaviroFolder =  /games/t \nLanguage = es\nLanguage = ru\n"
                                 "garbage line\n[CharacterNames]\n.\\chars\\kfm\\kfm.def = KFM ; not a comment\n";
        const SettingsValues v = read_settings(bytes);
        QCOMPARE(v.engine_folder, QString("/games/t"));
        QCOMPARE(v.language, QString("ru"));
        QCOMPARE(v.char_names.value(".\\chars\\kfm\\kfm.def"), QString("KFM ; not a comment"));
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end: three odd bytes, eight for the header without its bracket, a line end, the
        // equals sign and a line end make 14.
        const SettingsValues junk = read_settings(QByteArray("\0\xff\xfe[General\n=\n", 14));
        QVERIFY(junk.engine_folder.isEmpty());
    }

    // The window reads the file without its stored names; everything else
    // reads as the whole file reads, however the file is laid out.
    void the_file_without_names_reads_as_the_whole_file_data()
    {
        // The rows test where a section that is passed over begins and ends, under each style of
        // line end. Where a row puts a General key inside a name section, losing track of the
        // section would show up as a differing language or folder.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("as written, LF") << QByteArray(
            "[General]\nTaviroFolder = /g\nLanguage = ja\n\n[ScreenPack]\nCurrent = data/a/system.def\nDefault = d\nLifeBar = l\n\n"
            "[CharacterNames]\nkfm = KFM\n\n[StageNames]\ns = S\n\n[RosterCodePages]\n/g = windows-1251\n\n"
            "[GivenNames]\nchar:kfm = 1\n\n[MatchWindow]\nUseVideoSettings = 1\n\n");
        // The line starting with [General] looks like a header but goes on with an equals sign,
        // while the real header further down has blanks around and inside its brackets.
        QTest::newRow("CRLF, a byte order mark, names first") << QByteArray(
            "\xEF\xBB\xBF[CharacterNames]\r\n[General] = not a section\r\nkfm = KFM\r\n  [ General ]  \r\nLanguage = ru\r\n"
            "[StageNames]\r\nLanguage = es\r\n\t[MatchWindow]\r\nUseVideoSettings = 1\r\n");
        QTest::newRow("CR only, a name section twice") << QByteArray(
            "[GivenNames]\rchar:a = 1\r[ScreenPack]\rLifeBar = x\r[GivenNames]\rTaviroFolder = no\r[General]\rTaviroFolder = /h");
        // Nothing here says how a broken header should be taken, only that both readings must take
        // it the same way.
        QTest::newRow("broken headers") << QByteArray("[CharacterNames\nLanguage = it\n[StageNames]x\nLanguage = ko\n[]\nLanguage = pt");
    }
    void the_file_without_names_reads_as_the_whole_file()
    {
        QFETCH(QByteArray, bytes);
        const SettingsValues all = read_settings(bytes);
        const SettingsValues head = read_settings(bytes, SettingsPart::WithoutNames);
        QCOMPARE(head.engine_folder, all.engine_folder);
        QCOMPARE(head.language, all.language);
        QCOMPARE(head.current_motif, all.current_motif);
        QCOMPARE(head.default_motif, all.default_motif);
        QCOMPARE(head.lifebar, all.lifebar);
        QCOMPARE(head.roster_code_pages.entries(), all.roster_code_pages.entries());
        QCOMPARE(head.match_window_from_video, all.match_window_from_video);
        // The bytes may well hold names, but this reading must leave them out. An empty
        // given_names in its result therefore does not mean that the file has no record.
        QVERIFY(head.char_names.entries().empty());
        QVERIFY(head.stage_names.entries().empty());
        QVERIFY(!head.given_names);
    }

    // The stored names are read without a document of every line; they come
    // out as the whole file's reading gives them.
    void stored_names_read_as_the_whole_file_gives_them_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("as written") << QByteArray(
            "[General]\nTaviroFolder = /g\n\n[CharacterNames]\nchars/kfm/kfm.def = KFM\n./chars/b.def = B\n\n"
            "[StageNames]\nstages/s.def = S\n\n[GivenNames]\nchar:chars/kfm/kfm.def = 1\nstage:stages/s.def = 1\n\n");
        // The key a=b.def appears twice, once escaped and once raw, among lines with an empty
        // name, an empty key or no equals sign. The whole-file reading decides what each of them
        // counts for.
        QTest::newRow("encoded keys, repeats, blanks, comments, CRLF") << QByteArray(
            "\xEF\xBB\xBF[CharacterNames]\r\n  a%3Db.def  =  A = B  \r\n; c.def = C\r\n#d = D\r\nno equals sign\r\n"
            "a=b.def = later\r\ne.def =\r\n = nameless\r\n%20x.def = X\r\n[Other]\r\nf.def = F\r\n");
        // The record also lists a character that has no stored name and a line with an unknown
        // prefix.
        QTest::newRow("a section twice, broken header, CR only") << QByteArray(
            "[StageNames]\rs1.def = one\r[StageNames\rs2.def = two\r[General]\rs3.def = no\r[StageNames]\rs1.def = One\r"
            "[GivenNames]\rstage:s1.def = 1\rchar:missing.def = 1\rother:x = 1\r");
        QTest::newRow("no given record") << QByteArray("[CharacterNames]\nx.def = X\n[StageNames]\ny.def = Y\n");
    }
    void stored_names_read_as_the_whole_file_gives_them()
    {
        QFETCH(QByteArray, bytes);
        const SettingsValues all = read_settings(bytes);
        // read_settings gives keys as they stand in the file, while read_stored_names gives them
        // ready for use. The reference result goes through the same steps first: entries with an
        // empty key or name are dropped, and the path is normalised.
        const auto normalised = [](const OrderedStringMap& stored) {
            OrderedStringMap out;
            for (const auto& [key, value] : stored.entries())
                if (!key.isEmpty() && !value.isEmpty())
                    out.set(_norm_rel(key), value);
            return out;
        };
        // Works out the expected set of given keys. Without a record, listed stays unset and
        // names_given keeps every name; with one, its keys are normalised first, since the names
        // they are matched with already are.
        const auto given = [&](const OrderedStringMap& names, bool characters) {
            QSet<QString> keys;
            std::optional<QStringList> listed;
            if (all.given_names) {
                listed = QStringList();
                for (const QString& key : characters ? all.given_names->characters : all.given_names->stages)
                    *listed << _norm_rel(key);
            }
            const OrderedStringMap kept = names_given(names, listed);
            for (const auto& [key, name] : kept.entries())
                keys.insert(key);
            return keys;
        };
        const StoredNames names = read_stored_names(bytes);
        // Comparing entries() checks the order as well as the content.
        QCOMPARE(names.characters.entries(), normalised(all.char_names).entries());
        QCOMPARE(names.stages.entries(), normalised(all.stage_names).entries());
        QCOMPARE(names.characters_given, given(names.characters, true));
        QCOMPARE(names.stages_given, given(names.stages, false));
    }

    void stored_names_are_kept_as_the_program_uses_them()
    {
        SettingsValues v;
        v.char_names.set("chars/kfm/kfm.def", "KFM");
        v.char_names.set("./chars/Other.def", "Other");
        v.char_names.set("chars/empty.def", "");
        v.stage_names.set("stages/s.def", "S");
        // The given key has the same ./ spelling as the stored one, and must still match after
        // both are normalised.
        v.given_names = SettingsValues::GivenNames{{"./chars/Other.def"}, {}};
        const StoredNames names = read_stored_names(write_settings(v, "\n"));
        // Three characters were stored, but the one with an empty name does not count. That is
        // also why the file without a record gives two characters below.
        QCOMPARE(names.characters.entries().size(), size_t(2));
        QCOMPARE(names.stages.entries().size(), size_t(1));
        QCOMPARE(names.characters_given.size(), 1);
        QVERIFY(names.stages_given.isEmpty());
        // An older file without the record: every stored name counts as given.
        v.given_names.reset();
        const StoredNames older = read_stored_names(write_settings(v, "\n"));
        QCOMPARE(older.characters_given.size(), 2);
        QCOMPARE(older.stages_given.size(), 1);
    }
};

TAVIRO_TEST(SettingsFileTest)
#include "settings_file_test.moc"
