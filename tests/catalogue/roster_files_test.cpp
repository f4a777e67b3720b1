// The roster as Load All finds and reads it in an engine folder: the file in
// any letter case, the code page the folder names settle, and display names
// that follow their definition files unless the player gave them.
#include "test_support.h"

#include "app/settings_file.h"
#include "catalogue/load_prefetch.h"
#include "catalogue/roster_describe.h"
#include "catalogue/roster_location.h"
#include "catalogue/roster_resolver.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

namespace {

constexpr auto CHARS = RosterSection::Characters;

QByteArray encoding_fixture(const QString& name)
{
    return taviro_test::read_fixture(QStringLiteral("catalogue/encodings/") + name);
}

LoadPrefetch load(const QString& folder, const OrderedStringMap& char_names = {})
{
    return prefetch_load(LoadPrefetchInputs{folder, {}, char_names, {}});
}

bool case_sensitive_file_system(const TempDir& dir)
{
    dir.write("probe/a", "");
    return !QFileInfo::exists(dir.file("probe/A"));
}

} // namespace

class RosterFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The reading's rows are applied only to the entries they were read for.
    void paths_fingerprint_tells_other_entries_apart()
    {
        const QStringList paths{"kfm", "chars/ryu/ryu.def", "stages/dojo.def"};
        QCOMPARE(paths_fingerprint(paths), paths_fingerprint(QStringList(paths)));
        const QList<QStringList> others{
            {"chars/ryu/ryu.def", "kfm", "stages/dojo.def"}, // another order
            {"kfm", "chars/ryu/ryu.def"},                     // one fewer
            {"kf", "mchars/ryu/ryu.def", "stages/dojo.def"},  // a boundary moved
            {"kfm", "chars/ryu/Ryu.def", "stages/dojo.def"},  // letter case
            {"kfm", "chars/ryu/ryu.def", "stages/dojo.def", ""},
        };
        for (const QStringList& other : others)
            QVERIFY2(paths_fingerprint(other) != paths_fingerprint(paths), qPrintable(other.join(u'|')));
    }

    void the_roster_is_found_in_any_letter_case_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("capital file name") << QStringList{"data/Select.def"} << "data/Select.def" << QStringList{};
        QTest::newRow("capital folder") << QStringList{"Data/select.def"} << "Data/select.def" << QStringList{};
        QTest::newRow("second place, upper case") << QStringList{"DATA/Mugen1/SELECT.DEF"} << "DATA/Mugen1/SELECT.DEF"
                                                  << QStringList{};
        QTest::newRow("first place wins over the second")
            << QStringList{"data/mugen1/select.def", "data/SELECT.def"} << "data/SELECT.def" << QStringList{};
        QTest::newRow("lower case wins, the other is named")
            << QStringList{"data/Select.def", "data/select.def"} << "data/select.def" << QStringList{"data/Select.def"};
        QTest::newRow("no lower-case name: the first by name")
            << QStringList{"data/Select.def", "data/SELECT.DEF"} << "data/SELECT.DEF" << QStringList{"data/Select.def"};
        QTest::newRow("none") << QStringList{"data/selectx.def"} << "" << QStringList{};
    }
    void the_roster_is_found_in_any_letter_case()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QFETCH(QStringList, others);
        TempDir dir;
        if (files.size() > 1 && !case_sensitive_file_system(dir) && !others.isEmpty())
            QSKIP("two names that differ only in letter case need a case-sensitive file system");
        for (const QString& f : files)
            dir.write(f, "[Characters]\nkfm\n");
        const RosterFileSearch search = search_roster_file(dir.path());
        const auto rel = [&dir](const QString& p) { return QDir(dir.path()).relativeFilePath(p); };
        QCOMPARE(search.path.isEmpty() ? QString() : rel(search.path), found);
        QStringList other_rels;
        for (const QString& p : search.others)
            other_rels << rel(p);
        QCOMPARE(other_rels, others);
        QCOMPARE(find_roster_file(dir.path()), search.path);
        const LoadPrefetch p = load(dir.path());
        QCOMPARE(p.roster_path, search.path);
        QCOMPARE(p.roster_case_variants, search.others);
        if (!found.isEmpty())
            QCOMPARE(p.document->count(CHARS), 1);
    }

    // A short legacy roster: the folder names decide, and deleting a row does
    // not flip the code page at the next start.
    void folder_names_settle_a_short_legacy_roster_data()
    {
        QTest::addColumn<QByteArray>("roster");
        QTest::addColumn<QStringList>("files"); // definition files, UTF-8 names on disk
        QTest::addColumn<QString>("code_page");
        QTest::addColumn<int>("deleted"); // entry removed before the second read, or -1
        const QStringList korean{QString::fromUtf8("chars/격투가/격투가.def"), QString::fromUtf8("chars/검객/검객.def"),
                                 QString::fromUtf8("stages/도장.def")};
        // 격투가/격투가.def, 검객 and a stage in EUC-KR: what is left after the
        // first row goes is too little for the detector.
        const QByteArray short_korean = "[Characters]\r\n\xB0\xDD\xC5\xF5\xB0\xA1/\xB0\xDD\xC5\xF5\xB0\xA1.def\r\n"
                                        "\xB0\xCB\xB0\xB4\r\n\r\n[ExtraStages]\r\nstages/\xB5\xB5\xC0\xE5.def\r\n";
        QTest::newRow("short EUC-KR, the first row deleted") << short_korean << korean << "EUC-KR" << 0;
        QTest::newRow("EUC-KR file, a row deleted") << encoding_fixture("euc_kr.def") << korean.mid(0, 1) + korean.mid(2)
                                                    << "EUC-KR" << 1;
        // Two entries in GBK naming real folders.
        QTest::newRow("GBK, two entries")
            << QByteArray("[Characters]\r\n\xB8\xF1\xB6\xB7\xBC\xD2\r\n\xC8\xAD\xBB\xCA\xB2\xDD\xD6\xCE\r\n")
            << QStringList{QString::fromUtf8("chars/格斗家/格斗家.def"), QString::fromUtf8("chars/拳皇草治/拳皇草治.def")}
            << "GBK" << -1;
    }
    void folder_names_settle_a_short_legacy_roster()
    {
        QFETCH(QByteArray, roster);
        QFETCH(QStringList, files);
        QFETCH(QString, code_page);
        QFETCH(int, deleted);
        TempDir dir;
        for (const QString& f : files)
            dir.write(f, "[Info]\nname = x\n");
        dir.write("data/select.def", roster);
        LoadPrefetch first = load(dir.path());
        QCOMPARE(first.document->code_page(), code_page);
        // The entries with non-ASCII names find their files.
        int found = 0;
        for (const auto& rows : first.rows)
            for (const RosterRowInfo& row : rows)
                found += row.kind == EntryKind::File;
        QCOMPARE(found, int(files.size()));
        if (deleted < 0)
            return;
        first.document->remove(CHARS, {deleted});
        dir.write("data/select.def", first.document->to_bytes());
        const LoadPrefetch again = load(dir.path());
        QCOMPARE(again.document->code_page(), code_page);
        QCOMPARE(again.document->to_bytes(), first.document->to_bytes());
    }

    // A name read from a definition file is read again once the file says
    // another; a name the player gave stays. A settings file from an older
    // copy (no record) keeps every stored name.
    void names_follow_their_files_unless_given_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("shown");
        const QByteArray fixed = "[General]\nTaviroFolder = \nLanguage = en\n\n[ScreenPack]\nCurrent = \nDefault = \nLifeBar = \n\n"
                                 "[CharacterNames]\nchars/kfm/kfm.def = Old Name\n\n[StageNames]\n\n";
        QTest::newRow("stored, not given") << fixed + "[GivenNames]\n\n" << "New Name";
        QTest::newRow("given by the player") << fixed + "[GivenNames]\nchar:chars/kfm/kfm.def = 1\n\n" << "Old Name";
        QTest::newRow("written by an older copy") << fixed << "Old Name";
        QTest::newRow("a stage of that path was given") << fixed + "[GivenNames]\nstage:chars/kfm/kfm.def = 1\n\n"
                                                        << "New Name";
    }
    void names_follow_their_files_unless_given()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, shown);
        TempDir dir;
        dir.write("chars/kfm/kfm.def", "[Info]\nname = \"kfm\"\ndisplayname = \"New Name\"\n");
        dir.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\n");
        const SettingsValues v = read_settings(settings);
        const std::optional<QStringList> given =
            v.given_names ? std::optional<QStringList>(v.given_names->characters) : std::nullopt;
        const LoadPrefetch p = load(dir.path(), names_given(v.char_names, given));
        QCOMPARE(p.rows[0].front().name, shown);
    }
};

TAVIRO_TEST(RosterFilesTest)
#include "roster_files_test.moc"
