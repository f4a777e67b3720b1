/*
 * Checks how character and stage entries are turned into definition files under an engine folder,
 * and how display names are then read from those files. The tests build a throwaway tree, resolve
 * entries against it both by asking the disk (null listing) and through a TreeListing, and expect
 * equal answers. The listing has to be walked after the files are written, since it is passed on
 * as const. Answers given early, without a listing, must agree with the full ones or be absent.
 * Expectations that hinge on letter case branch on platform::FILE_NAME_CASE.
 */
#include "test_support.h"

#include "catalogue/roster_describe.h"
#include "catalogue/roster_resolver.h"
#include "common/file_paths.h"
#include "common/path_lookup.h"
#include "common/platform.h"
#include "common/tree_listing.h"

#include <QDir>
#include <QDirIterator>

#include <QTest>
#include <algorithm>
#include <atomic>

using namespace taviro;
using taviro_test::TempDir;

namespace {

// Builds the tree that the character and stage tables refer to, so a path changed here has to be
// changed in their rows as well. No two paths may differ in letter case alone, or they would
// collapse into one file on a disk that ignores case.
void write_engine(const TempDir& engine)
{
    // KFM2/Kfm2.def is spelled differently in the folder and the file, so the entry "kfm2" needs
    // both parts corrected separately. kfm720.def sits beside kfm.def to show that a named file
    // wins over the folder's default one.
    for (const char* rel : {"chars/kfm/kfm.def", "chars/kfm/kfm720.def", "chars/Some Pack/sub/x.def",
                            "chars/KFM2/Kfm2.def", "chars/solo.def", "chars/.pack/x.def", "stages/WinterWall.def",
                            "stages/dojo.def"})
        engine.write(QString::fromLatin1(rel), "[Info]\nname = x\n");
    // A folder whose name ends in .def: a check for mere existence would wrongly accept it as a
    // definition file.
    engine.mkdir(QStringLiteral("chars/folder.def"));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name without that suffix. Renaming one of such a pair means renaming the
// other.
class RosterResolverTest : public QObject {
    Q_OBJECT
private slots:
    void characters_resolve_as_the_engine_finds_them_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rel"); // the file found, or the place tried first
        // Answered without a listing where letter case counts (every line
        // that is no file is answered everywhere).
        QTest::addColumn<bool>("as_written");
        // Kinds go through the table as int, which Qt's meta type system already knows, and are
        // cast back the same way when compared.
        const int file = int(EntryKind::File), missing = int(EntryKind::Missing);
        QTest::newRow("bare folder name") << "kfm" << file << "chars/kfm/kfm.def" << true;
        QTest::newRow("path under chars") << "kfm/kfm720.def" << file << "chars/kfm/kfm720.def" << true;
        QTest::newRow("backslashes and blanks") << " Some Pack\\sub\\x.def " << file << "chars/Some Pack/sub/x.def" << true;
        // The spelling matches the disk exactly, yet no early answer is expected: the entry begins
        // at the engine folder rather than under chars.
        QTest::newRow("path from the engine folder") << "chars/kfm/kfm.def" << file << "chars/kfm/kfm.def" << false;
        QTest::newRow("leading ./") << "./kfm" << file << "chars/kfm/kfm.def" << true;
        QTest::newRow("a step back up") << "kfm/../kfm/kfm.def" << file << "chars/kfm/kfm.def" << false;
        QTest::newRow("doubled slashes") << "kfm//kfm720.def" << file << "chars/kfm/kfm720.def" << true;
        QTest::newRow("letter case differs from the disk") << "kfm2" << file << "chars/KFM2/Kfm2.def" << false;
        QTest::newRow("case of a folder and the file") << "CHARS\\kfm\\KFM720.DEF" << file << "chars/kfm/kfm720.def" << false;
        QTest::newRow("file directly in chars") << "solo.def" << file << "chars/solo.def" << true;
        QTest::newRow("inside a hidden folder") << ".pack/x.def" << file << "chars/.pack/x.def" << true;
        // A bare name stands for a folder and a file of the same name, so the place reported for
        // "ghost" is chars/ghost/ghost.def. An entry ending in .def, as in the next row, is taken
        // as the file path itself.
        QTest::newRow("not there") << "ghost" << missing << "chars/ghost/ghost.def" << false;
        QTest::newRow("a folder is no file") << "folder.def" << missing << "chars/folder.def" << false;
        QTest::newRow("empty placeholder") << "empty" << int(EntryKind::EmptySlot) << "" << true;
        QTest::newRow("random select") << "RandomSelect" << int(EntryKind::RandomSelect) << "" << true;
        QTest::newRow("filler text") << "// NO CHAR //" << int(EntryKind::Filler) << "" << true;
        QTest::newRow("single slash") << "/" << int(EntryKind::Filler) << "" << true;
        QTest::newRow("drawn box") << "|=====|" << int(EntryKind::Filler) << "" << true;
        QTest::newRow("caption between runs") << "==   blank. portrait area   ==" << int(EntryKind::Filler) << "" << true;
        QTest::newRow("caption between mixed runs") << "-~ reserved ~-" << int(EntryKind::Filler) << "" << true;
        // The boundary to the captions above: those have at least two decoration characters at
        // each end, this one has a single "=", so it is looked up like any other name and comes
        // out as Missing instead of Filler.
        QTest::newRow("one decoration character is a name") << "=kfm=" << int(EntryKind::Missing) << "chars/=kfm=/=kfm=.def" << false;
        QTest::newRow("block start") << "slot = {" << int(EntryKind::Block) << "" << true;
        QTest::newRow("block end") << "}" << int(EntryKind::Block) << "" << true;
    }
    void characters_resolve_as_the_engine_finds_them()
    {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(QString, rel);
        QFETCH(bool, as_written);
        TempDir engine;
        write_engine(engine);
        // Asking the disk, and answering from a listing of the whole folder
        // (what Load All does) give the same answers.
        const TreeListing tree = TreeListing::walk(engine.path());
        // The cast gives both list elements the same pointer type; a bare nullptr beside &tree
        // would leave the list's type impossible to deduce.
        for (const TreeListing* listing : {static_cast<const TreeListing*>(nullptr), &tree}) {
            RosterResolver resolver(engine.path(), listing);
            const EntryResolution r = resolver.character(entry);
            QCOMPARE(int(r.kind), kind);
            // One column serves both outcomes: rel for a file that was found, tried for the rest.
            // For slots, fillers and blocks tried must be empty, so a path showing up there fails
            // the row.
            QCOMPARE(r.kind == EntryKind::File ? r.rel : r.tried, rel);
            if (r.kind == EntryKind::File)
                QCOMPARE(r.file, engine.file(rel));
        }
        // Before the listing: the same answer, or none.
        const bool no_file = kind != int(EntryKind::File) && kind != int(EntryKind::Missing);
        const std::optional<EntryResolution> early = RosterResolver(engine.path()).character_as_written(entry);
        // Three cases meet here. "empty" is answered early on every platform because it names no
        // file; "kfm" only where letter case counts; "ghost" nowhere, since Missing rows carry
        // as_written = false and have to wait for the full lookup.
        QCOMPARE(early.has_value(), as_written && (no_file || platform::FILE_NAME_CASE == Qt::CaseSensitive));
        if (early) {
            QCOMPARE(int(early->kind), kind);
            QCOMPARE(early->kind == EntryKind::File ? early->rel : early->tried, rel);
            if (early->kind == EntryKind::File)
                QCOMPARE(early->file, engine.file(rel));
        }
    }

    void stages_resolve_from_the_engine_folder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<bool>("as_written"); // answered without a listing where letter case counts
        QTest::newRow("as written") << "stages/dojo.def" << "stages/dojo.def" << true;
        QTest::newRow("letter case and backslashes") << "stages\\winterwall.def" << "stages/WinterWall.def" << false;
        // The file exists as stages/dojo.def, but a stage entry is taken from the engine folder
        // and gets no folder put in front, so the bare name is Missing with an empty rel.
        QTest::newRow("not under chars") << "dojo.def" << "" << false;
    }
    void stages_resolve_from_the_engine_folder()
    {
        QFETCH(QString, entry);
        QFETCH(QString, rel);
        TempDir engine;
        write_engine(engine);
        const TreeListing tree = TreeListing::walk(engine.path());
        for (const TreeListing* listing : {static_cast<const TreeListing*>(nullptr), &tree}) {
            RosterResolver resolver(engine.path(), listing);
            const EntryResolution r = resolver.stage(entry);
            QCOMPARE(r.rel, rel);
            QCOMPARE(r.kind, rel.isEmpty() ? EntryKind::Missing : EntryKind::File);
        }
        QFETCH(bool, as_written);
        const std::optional<EntryResolution> early = RosterResolver(engine.path()).stage_as_written(entry);
        // Unlike the character table, this one has no rows that go without a file, so an early
        // answer always depends on the platform's letter case.
        QCOMPARE(early.has_value(), as_written && platform::FILE_NAME_CASE == Qt::CaseSensitive);
        if (early)
            QCOMPARE(early->rel, rel);
    }

    void a_listed_tree_finds_what_a_recursive_search_finds()
    {
        TempDir engine;
        // Each path tests one rule of the search: dot names are skipped both as file and as
        // folder, z.def.bak must not match *.def, and System.def and y.DEF match the lower-case
        // patterns only where case is ignored.
        for (const char* rel : {"data/system.def", "data/b/System.def", "data/b/c/system.def", "z/system.def",
                                "a/x.def", "a/.hidden.def", ".secret/system.def", "a/deep/er/y.DEF", "a/deep/z.def.bak"})
            engine.write(QString::fromLatin1(rel), "x");
        engine.mkdir(QStringLiteral("empty"));
        engine.mkdir(QStringLiteral("a/folder.def"));
        // A folder with many folders in it is listed on several threads.
        for (int i = 0; i < 150; ++i) {
            const QString folder = QStringLiteral("many/f%1").arg(i);
            engine.write(folder + QStringLiteral("/x.def"), "x");
            // Some of the folders get a further level, so results from below a widely split folder
            // must also land in the right place.
            if (i % 7 == 0)
                engine.write(folder + QStringLiteral("/deeper/system.def"), "x");
        }
        const TreeListing tree = TreeListing::walk(engine.path());
        // In the last set the patterns overlap where case is ignored: a/x.def fits both "*.def"
        // and "?.DEF" but may be listed only once.
        for (const QStringList& patterns : {QStringList{"system.def"}, QStringList{"*.def"}, QStringList{"*.def", "?.DEF"}}) {
            // What Qt's own recursive search gives, in its order.
            QDir dir(engine.path());
            // Name filters in QDir ignore case unless QDir::CaseSensitive is set, so the flag has
            // to follow the platform for the comparison to be fair. Leaving out QDir::Hidden is
            // what keeps .hidden.def and .secret out of the expected list.
            dir.setFilter(QDir::Files | QDir::NoDotAndDotDot
                          | (platform::FILE_NAME_CASE == Qt::CaseSensitive ? QDir::CaseSensitive : QDir::Filters()));
            dir.setNameFilters(patterns);
            std::vector<QString> expected;
            for (QDirIterator it(dir, QDirIterator::Subdirectories); it.hasNext();)
                expected.push_back(it.next());
            // Vectors are compared element by element, so the order must match Qt's too, not just
            // the set of files.
            QCOMPARE(tree.find_files(patterns, platform::FILE_NAME_CASE), expected);
            QCOMPARE(find_files(engine.path(), patterns), expected);
        }
        // Walking a folder that does not exist gives an empty listing rather than an error.
        QVERIFY(TreeListing::walk(engine.file("missing")).find_files({"*"}, Qt::CaseSensitive).empty());
    }

    void a_lookup_sees_files_created_before_it_only_once_listed()
    {
        // Without an engine folder nothing is found, not even in the working directory.
        QCOMPARE(RosterResolver(QString()).character("kfm").kind, EntryKind::Missing);
        TempDir engine;
        engine.write(QStringLiteral("stages/A.def"), "x");
        PathLookup lookup(engine.path());
        // The result carries the spelling on disk, not the one asked for.
        QCOMPARE(lookup.find_file("STAGES/a.def"), engine.file("stages/A.def"));
        QCOMPARE(lookup.find_file("stages/../stages/a.def"), engine.file("stages/A.def"));
        QCOMPARE(lookup.find_file("../outside.def"), QString());
        // An empty path must not resolve to the root folder itself.
        QCOMPARE(lookup.find_file(""), QString());
    }

    // Names come out of the definition files wherever they lie: below the
    // engine folder (the reading names those by the row's path) or outside it.
    void names_are_read_from_files_below_and_outside_the_engine_folder()
    {
        TempDir engine;
        TempDir elsewhere;
        engine.write(QStringLiteral("chars/kfm/kfm.def"), "[Info]\nname = \"Kung Fu Man\"\n");
        engine.write(QStringLiteral("chars/Some Pack/sub/x.def"), "[Info]\ndisplayname = \"Pack Fighter\"\n");
        // The path returned by write serves as the roster entry and, further down, as the expected
        // file_rel: a file outside the engine folder keeps its full path there.
        const QString outside = elsewhere.write(QStringLiteral("guest/guest.def"), "[Info]\nname = \"Guest\"\n");
        const QStringList entries = {"kfm", "Some Pack/sub/x.def", outside, "nobody"};
        for (const bool listed : {false, true}) {
            const TreeListing tree = TreeListing::walk(engine.path());
            RosterResolver resolver(engine.path(), listed ? &tree : nullptr);
            const std::vector<RosterRowInfo> rows = describe_roster_entries(RosterSection::Characters, entries, resolver, {}, {});
            QCOMPARE(rows.size(), size_t(4));
            QCOMPARE(rows[0].name, QString("Kung Fu Man"));
            QCOMPARE(rows[0].file_rel, QString("chars/kfm/kfm.def"));
            QCOMPARE(rows[1].name, QString("Pack Fighter"));
            QCOMPARE(rows[2].name, QString("Guest"));
            QCOMPARE(rows[2].file_rel, outside);
            QCOMPARE(rows[3].kind, EntryKind::Missing);
            // With no file to read, the row falls back to a name taken from the entry.
            QCOMPARE(rows[3].name, QString("nobody"));
        }
    }

    // A big roster is worked out on every core: each row still gets its own
    // entry's file and name, whatever thread took it, with the folder names'
    // letter case looked up on several threads at once.
    void a_big_roster_keeps_every_row_its_own_name()
    {
        TempDir engine;
        const int count = 600;
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            const QString folder = QStringLiteral("Fighter%1").arg(i);
            // Two of three fighters get a file, 400 in all. A single arg() call replaces both %1
            // marks, so i = 4 gives chars/Fighter4/Fighter4.def.
            if (i % 3 != 2)
                engine.write(QStringLiteral("chars/%1/%1.def").arg(folder), QStringLiteral("[Info]\nname = \"Name %1\"\n").arg(i).toUtf8());
            // Every other entry differs from the folder in letter case.
            entries << (i % 2 ? folder.toLower() + QStringLiteral("/") + folder + QStringLiteral(".def") : folder);
        }
        // Without a listing, with one, and with the rows that need none
        // worked out first while the folder is listed (here: some of them, as
        // when the listing ends first).
        for (const int way : {0, 1, 2}) {
            const TreeListing tree = TreeListing::walk(engine.path());
            RosterResolver resolver(engine.path(), way == 0 ? nullptr : &tree);
            EarlyRows early;
            if (way == 2) {
                // Stays false throughout, so the early pass is never told that the listing is
                // ready and the count below can be exact.
                const std::atomic<bool> listed{false};
                describe_entries_found_as_written(RosterSection::Characters, entries, RosterResolver(engine.path()), {}, {}, listed, early);
                const auto done = size_t(std::count(early.done.begin(), early.done.end(), true));
                // Entries spelled as on disk whose file is there (a third of them).
                QCOMPARE(done, platform::FILE_NAME_CASE == Qt::CaseSensitive ? size_t(200) : size_t(0));
                // Of the 200 rows done where case counts, this clears the 40 whose index is also a
                // multiple of 5 (0, 10, 30, 40 and so on). They must be worked out again and still
                // match.
                for (size_t i = 0; i < early.done.size(); i += 5)
                    early.done[i] = false;
            }
            const std::vector<RosterRowInfo> rows = describe_roster_entries(RosterSection::Characters, entries, resolver, {}, {}, &early);
            QCOMPARE(rows.size(), size_t(count));
            for (int i = 0; i < count; ++i) {
                const RosterRowInfo& row = rows[size_t(i)];
                const QString folder = QStringLiteral("Fighter%1").arg(i);
                if (i % 3 == 2) {
                    QCOMPARE(row.kind, EntryKind::Missing);
                    // The name shown for a missing file is the entry's folder part as written: i =
                    // 5 gives "fighter5", i = 2 gives "Fighter2".
                    QCOMPARE(row.name, i % 2 ? folder.toLower() : folder);
                    continue;
                }
                QCOMPARE(row.kind, EntryKind::File);
                QCOMPARE(row.file_rel, QStringLiteral("chars/%1/%1.def").arg(folder));
                QCOMPARE(row.name, QStringLiteral("Name %1").arg(i));
            }
        }
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
TAVIRO_TEST(RosterResolverTest)
#include "roster_resolver_test.moc"
