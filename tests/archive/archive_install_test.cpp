/*
 * Builds archives in memory and folders on disk, plans how their characters and stages go into an
 * engine folder, carries the plan out and compares the result with what was expected. The bytes
 * are read into a listing, plan_install turns the listing and a PlanInputs into an InstallPlan, a
 * test may change the choice of an item, and install_plan then gets the same bytes together with
 * that plan. Refused entries and reasons for not installing come back in the plan; a cancel or a
 * failure while writing comes back in the InstallResult. Every check of the disk goes through a
 * fresh temporary folder.
 */
#include "test_support.h"

#include "archive/archive_install.h"
#include "archive/archive_listing.h"
#include "archive/folder_listing.h"
#include "archive/install_plan.h"
#include "archive_maker.h"
#include "common/code_page_conversion.h"
#include "common/text_encoding.h"
#include "i18n/translations.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTest>
#include <clocale>

using namespace taviro;
using taviro_test::TempDir;
using taviro_test::MadeEntry;
using taviro_test::char_def;
using taviro_test::file;
using taviro_test::make_archive;
using taviro_test::stage_def;
using taviro_test::with_utf8_mark;

// Lets a table row carry the whole content of an archive, which the test then builds in the row's
// format.
Q_DECLARE_METATYPE(std::vector<MadeEntry>)

namespace {

// Fixed, so that the name of a folder set aside by Replace, which ends in this stamp, can be
// written out in the expectations.
const QString STAMP = QStringLiteral("20261216-1200");

// `listed` tells the planner whether the roster already has a path; by default it is an empty
// function. With an empty code page the Japanese names in these tests keep their spelling, while
// windows-1252 makes the planner rename them.
PlanInputs inputs_for(const QString& engine, std::function<bool(const QString&)> listed = {}, const QString& code_page = {})
{
    PlanInputs in;
    in.engine_folder = engine;
    in.listed = std::move(listed);
    in.roster_code_page = code_page;
    in.stamp = STAMP;
    return in;
}

// Reads and plans in one step. Tests that need their own code page, or that start from a folder,
// call the two steps themselves.
InstallPlan plan_of(const QByteArray& archive, const QString& engine, const PlanInputs* in = nullptr)
{
    return plan_install(read_archive_listing(archive), in ? *in : inputs_for(engine));
}

// Every file and folder below `root`, relative, with each file's bytes.
QStringList snapshot(const QString& root)
{
    QStringList out;
    // Hidden and system entries are included so that a leftover working folder or a dangling link
    // cannot go unnoticed. Links to folders are listed but not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString line = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isFile()) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            // A file becomes "path=hex", so "spr" in kfm.sff gives "kfm.sff=737072", and a folder
            // is its path alone. The tests tell files from folders by the "=", and an empty file
            // still has one.
            line += QLatin1Char('=') + QString::fromLatin1(f.readAll().toHex());
        }
        out << line;
    }
    // The iterator promises no order, so two snapshots can only be compared once sorted.
    out.sort();
    return out;
}

// Takes the files from chosen() and sorts them, so the order of entries in the archive does not
// matter.
QStringList targets_of(const PlanItem& item)
{
    QStringList out;
    for (const PlannedFile& f : item.chosen().files)
        out << f.target;
    out.sort();
    return out;
}

} // namespace

// Where a test installs something, it looks at the plan first, so a failure shows whether the
// planning or the writing went wrong.
class ArchiveInstallTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first _data function, which matters because several of
    // those already build archives. Only the character type is set; number and date formats keep
    // their locale.
    void initTestCase()
    {
        // Names the writer converts come from UTF-8 text.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }

    // The lists in each row are written in sorted order, because the test sorts what it collects
    // before comparing.
    void archives_are_planned_and_installed_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<std::vector<MadeEntry>>("entries");
        QTest::addColumn<QStringList>("items");   // "name -> shown place"
        QTest::addColumn<QStringList>("targets"); // every file installed
        QTest::addColumn<QStringList>("rows");    // roster rows added

        const QByteArray kfm = char_def("Kung Fu Man");
        QTest::newRow("folder at the root")
            << "zip" << std::vector<MadeEntry>{file("kfm/kfm.def", kfm), file("kfm/kfm.sff", "spr"), file("kfm/sound/kfm.snd", "snd")}
            << QStringList{"Kung Fu Man -> chars/kfm/"}
            << QStringList{"chars/kfm/kfm.def", "chars/kfm/kfm.sff", "chars/kfm/sound/kfm.snd"}
            << QStringList{"chars/kfm/kfm.def"};
        // The wrapping folder disappears from the target, and the readme beside the character's
        // folder is not installed.
        QTest::newRow("wrapped in an extra folder")
            << "zip" << std::vector<MadeEntry>{file("KFM_v2/readme.txt", "hi"), file("KFM_v2/kfm/kfm.def", kfm), file("KFM_v2/kfm/kfm.sff", "s")}
            << QStringList{"Kung Fu Man -> chars/kfm/"} << QStringList{"chars/kfm/kfm.def", "chars/kfm/kfm.sff"}
            << QStringList{"chars/kfm/kfm.def"};
        // With no folder to take a name from, kfm.def supplies it: chars/kfm/. The intro goes
        // along as a file but gets no roster row.
        QTest::newRow("loose files")
            << "zip" << std::vector<MadeEntry>{file("kfm.def", kfm), file("kfm.sff", "s"), file("intro.def", "[SceneDef]\n")}
            << QStringList{"Kung Fu Man -> chars/kfm/"} << QStringList{"chars/kfm/intro.def", "chars/kfm/kfm.def", "chars/kfm/kfm.sff"}
            << QStringList{"chars/kfm/kfm.def"};
        // The archive's own chars/ is recognised, so the target is chars/kfm/ and not
        // chars/chars/kfm/.
        QTest::newRow("laid out like the engine folder")
            << "zip" << std::vector<MadeEntry>{file("chars/kfm/kfm.def", kfm), file("chars/kfm/kfm.sff", "s")}
            << QStringList{"Kung Fu Man -> chars/kfm/"} << QStringList{"chars/kfm/kfm.def", "chars/kfm/kfm.sff"}
            << QStringList{"chars/kfm/kfm.def"};
        // ryu-ending.def is made by char_def like a real character, so its content alone does not
        // keep it off the roster. It is still copied, since Ryu's folder is installed whole.
        QTest::newRow("several characters, intro and ending left out of the roster")
            << "zip"
            << std::vector<MadeEntry>{file("pack/ryu/ryu.def", char_def("Ryu")), file("pack/ryu/ryu-ending.def", char_def("x")),
                                      file("pack/ken/ken.def", char_def("Ken")), file("pack/ken/ken.sff", "k")}
            << QStringList{"Ken -> chars/ken/", "Ryu -> chars/ryu/"}
            << QStringList{"chars/ken/ken.def", "chars/ken/ken.sff", "chars/ryu/ryu-ending.def", "chars/ryu/ryu.def"}
            << QStringList{"chars/ken/ken.def", "chars/ryu/ryu.def"};
        // The stage names its files from the top of the pack, and they keep those places: the
        // music goes to sound/, not beside the stage. The readme is named by nothing and stays
        // out.
        QTest::newRow("stage with its music")
            << "zip"
            << std::vector<MadeEntry>{file("pack/stages/dojo.def", stage_def("Dojo", "stages/dojo.sff", "sound/dojo.mp3")),
                                      file("pack/stages/dojo.sff", "s"), file("pack/sound/dojo.mp3", "m"), file("pack/readme.txt", "r")}
            << QStringList{"Dojo -> stages/dojo.def"} << QStringList{"sound/dojo.mp3", "stages/dojo.def", "stages/dojo.sff"}
            << QStringList{"stages/dojo.def"};
        // Here the names are relative to the definition file, so all three land in stages/. The
        // quotes around the music's name must be dropped to find the file.
        QTest::newRow("loose stage naming files beside it")
            << "zip" << std::vector<MadeEntry>{file("dojo.def", stage_def("Dojo", "dojo.sff", "\"dojo.ogg\"")), file("dojo.sff", "s"), file("dojo.ogg", "o")}
            << QStringList{"Dojo -> stages/dojo.def"} << QStringList{"stages/dojo.def", "stages/dojo.ogg", "stages/dojo.sff"}
            << QStringList{"stages/dojo.def"};
        QTest::newRow("7z")
            << "7zip" << std::vector<MadeEntry>{file("kfm/kfm.def", kfm), file("kfm/kfm.sff", "spr")}
            << QStringList{"Kung Fu Man -> chars/kfm/"} << QStringList{"chars/kfm/kfm.def", "chars/kfm/kfm.sff"}
            << QStringList{"chars/kfm/kfm.def"};
        // The stage becomes an item of its own. Its two files go to stages/ and are no longer part
        // of what is installed under chars/kfm/.
        QTest::newRow("tar.gz with a stage inside a character's folder")
            << "tar.gz"
            << std::vector<MadeEntry>{file("kfm/kfm.def", kfm), file("kfm/stage/home.def", stage_def("Home", "home.sff")),
                                      file("kfm/stage/home.sff", "h")}
            << QStringList{"Home -> stages/home.def", "Kung Fu Man -> chars/kfm/"}
            << QStringList{"chars/kfm/kfm.def", "stages/home.def", "stages/home.sff"}
            << QStringList{"chars/kfm/kfm.def", "stages/home.def"};
    }

    // Runs one row from bytes to disk: build the archive, plan it for an empty engine folder,
    // compare items and targets, install, then compare the roster rows and the files written.
    void archives_are_planned_and_installed()
    {
        QFETCH(QString, format);
        QFETCH(std::vector<MadeEntry>, entries);
        QFETCH(QStringList, items);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, rows);
        const QByteArray archive = make_archive(format, entries);
        TempDir engine;
        const InstallPlan plan = plan_of(archive, engine.path());
        QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
        QStringList shown;
        QStringList planned;
        for (const PlanItem& item : plan.items) {
            shown << item.name + QStringLiteral(" -> ") + item.place.shown;
            planned << targets_of(item);
            QVERIFY(!item.conflict());
            // In an empty engine folder nothing is in the way, so each item starts out as Install;
            // an item with a conflict starts as Skip.
            QCOMPARE(item.choice, PlanChoice::Install);
        }
        shown.sort();
        planned.sort();
        QCOMPARE(shown, items);
        QCOMPARE(planned, targets);

        // The archive is handed over again because the files are unpacked only now.
        const InstallResult result = install_plan(archive, plan, engine.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QStringList added;
        // Each row is a pair whose second part is the roster path; only that part is compared.
        for (const auto& row : result.rows)
            added << row.second;
        added.sort();
        QCOMPARE(added, rows);
        for (const QString& target : targets)
            QVERIFY2(engine.exists(target), qPrintable(target));
        // Nothing but the planned files (and their folders) was written.
        for (const QString& line : snapshot(engine.path())) {
            const QString rel = line.section(QLatin1Char('='), 0, 0);
            // A folder is accepted if it leads to a target: "chars/kfm" passes because
            // "chars/kfm/kfm.def" starts with "chars/kfm/". The added slash keeps a folder
            // "chars/kf" from passing as well.
            QVERIFY2(std::any_of(targets.begin(), targets.end(), [&](const QString& t) { return t == rel || t.startsWith(rel + '/'); }),
                     qPrintable(rel));
        }
        // Compares the bytes of one definition file with its source. For the first target
        // "chars/ken/ken.def" the last part "ken.def" finds the entry "pack/ken/ken.def", whose
        // data must be what was written. This catches contents that landed under the wrong name.
        QCOMPARE(engine.read(targets.filter(".def").first()),
                 [&] { for (const MadeEntry& e : entries) if (QString::fromUtf8(e.name).endsWith(targets.filter(".def").first().section('/', -1))) return e.data; return QByteArray(); }());
    }

    void an_existing_folder_is_replaced_kept_or_skipped_data()
    {
        // The choice travels as an int and is cast back in the test, as PlanChoice is not declared
        // as a meta type here.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("present"); // file -> content after installing
        QTest::addColumn<QStringList>("rows");
        // The old folder is moved aside whole, with the user's own mine.txt. No row is added,
        // since the roster lists this path already.
        QTest::newRow("replace") << int(PlanChoice::Replace)
                                 << QStringList{"chars/kfm/kfm.def=new", "chars/kfm.replaced-20261216-1200/kfm.def=old",
                                                "chars/kfm.replaced-20261216-1200/mine.txt=notes"}
                                 << QStringList{};
        // The new copy gets the next free name, kfm-2, and with it a roster row, because that path
        // is new to the roster.
        QTest::newRow("keep both") << int(PlanChoice::KeepBoth)
                                   << QStringList{"chars/kfm/kfm.def=old", "chars/kfm/mine.txt=notes", "chars/kfm-2/kfm.def=new"}
                                   << QStringList{"chars/kfm-2/kfm.def"};
        QTest::newRow("skip") << int(PlanChoice::Skip) << QStringList{"chars/kfm/kfm.def=old", "chars/kfm/mine.txt=notes"}
                              << QStringList{};
    }

    // One engine folder with a character already in it is run through each choice. The plan has to
    // describe the conflict before any choice is made, and the result must match the chosen row on
    // disk and in the roster.
    void an_existing_folder_is_replaced_kept_or_skipped()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, present);
        QFETCH(QStringList, rows);
        TempDir engine;
        const QByteArray old_def = char_def("old");
        engine.write("chars/kfm/kfm.def", old_def);
        engine.write("chars/kfm/mine.txt", "notes");
        const QByteArray new_def = char_def("new");
        const QByteArray archive = make_archive("zip", {file("kfm/kfm.def", new_def)});
        // The roster lists the character already (by its folder name).
        const PlanInputs in = inputs_for(engine.path(), [](const QString& rel) { return rel == QLatin1String("chars/kfm/kfm.def"); });
        InstallPlan plan = plan_of(archive, engine.path(), &in);
        QCOMPARE(plan.items.size(), size_t(1));
        PlanItem& item = plan.items.front();
        QVERIFY(item.conflict());
        QCOMPARE(item.choice, PlanChoice::Skip); // nothing is replaced unless chosen
        QCOMPARE(item.existing, QStringList{"chars/kfm"});
        // The name for the old folder is settled while planning, so it can be shown before
        // anything moves.
        QCOMPARE(item.aside, QStringList{"chars/kfm.replaced-20261216-1200"});
        QCOMPARE(item.listed, QStringList{"chars/kfm/kfm.def"});
        QCOMPARE(item.choices(), (std::vector<PlanChoice>{PlanChoice::Replace, PlanChoice::KeepBoth, PlanChoice::Skip}));
        // The choice is written into the plan itself; that is how an answer reaches install_plan.
        item.choice = PlanChoice(choice);

        const InstallResult result = install_plan(archive, plan, engine.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QStringList added;
        for (const auto& row : result.rows)
            added << row.second;
        QCOMPARE(added, rows);
        QStringList found;
        // Turns the snapshot into readable pairs. Folders are passed over, the two known
        // definitions become "old" and "new", and other content is shown as text:
        // "chars/kfm/mine.txt=6e6f746573" becomes "chars/kfm/mine.txt=notes".
        for (const QString& line : snapshot(engine.path()))
            if (line.contains('='))
                found << line.section('=', 0, 0) + '=' + (QByteArray::fromHex(line.section('=', 1).toLatin1()) == old_def   ? QString("old")
                                                          : QByteArray::fromHex(line.section('=', 1).toLatin1()) == new_def ? QString("new")
                                                          : QString::fromUtf8(QByteArray::fromHex(line.section('=', 1).toLatin1())));
        found.sort();
        // The expected list is written in reading order. Sorted, "chars/kfm.replaced-…" comes
        // before "chars/kfm/…", because "." sorts before "/".
        present.sort();
        QCOMPARE(found, present);
    }

    void a_cancel_or_a_failure_midway_leaves_the_engine_folder_as_it_was_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel while unpacking") << true;
        QTest::newRow("a target appears before the moves") << false;
    }

    // An install is all or nothing: stopped by the user or by an obstacle, it must undo whatever
    // it has done by then. The two snapshots compare every name and every byte.
    void a_cancel_or_a_failure_midway_leaves_the_engine_folder_as_it_was()
    {
        QFETCH(bool, cancel);
        TempDir engine;
        engine.write("chars/zed/zed.def", "mine");
        engine.write("stages/old.def", "keep");
        const QByteArray archive = make_archive("zip", {file("ann/ann.def", char_def("Ann")), file("ann/ann.sff", QByteArray(300000, 'a')),
                                                        file("bob/bob.def", char_def("Bob")), file("zed/zed.def", char_def("Zed"))});
        InstallPlan plan = plan_of(archive, engine.path());
        QCOMPARE(plan.items.size(), size_t(3));
        // zed is in the engine folder already. Replace is chosen for it, since the default Skip
        // would leave that folder out of the install.
        for (PlanItem& item : plan.items)
            if (item.conflict())
                item.choice = PlanChoice::Replace;
        if (!cancel)
            engine.write("chars/bob/other.txt", "arrived meanwhile"); // "bob" is moved after "ann"
        // Taken after the late file is written, so that file belongs to the state which must be
        // found again.
        const QStringList before = snapshot(engine.path());
        int calls = 0;
        // The callback returns whether to go on. In the cancel row the counter lets calls 1 and 2
        // pass and stops at the third; in the other row it always goes on.
        const InstallResult result = install_plan(archive, plan, engine.path(), [&](qint64, qint64) { return !cancel || ++calls < 3; });
        QVERIFY(!result.ok);
        QCOMPARE(result.cancelled, cancel);
        // A cancel comes back without an error text, a failure with one.
        QCOMPARE(result.error.isEmpty(), cancel);
        QCOMPARE(snapshot(engine.path()), before);
    }

    void hostile_entries_are_refused_and_nothing_lands_outside_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<std::vector<MadeEntry>>("entries");
        QTest::addColumn<QString>("refused"); // the entry the plan names as refused
        // Each row also holds this harmless character, so the plan still has something to install
        // and only the bad entry is refused.
        const MadeEntry kfm = file("kfm/kfm.def", char_def("KFM"));
        // From the folder unpacked into, kfm/.. is back at the top and the second ".." is one
        // level above it.
        QTest::newRow("parent folder") << "zip" << std::vector<MadeEntry>{kfm, file("kfm/../../evil.txt", "x")} << "kfm/../../evil.txt";
        QTest::newRow("absolute") << "tar" << std::vector<MadeEntry>{kfm, file("/tmp/taviro-evil.txt", "x")} << "/tmp/taviro-evil.txt";
        QTest::newRow("drive letter") << "zip" << std::vector<MadeEntry>{kfm, file("C:/evil.txt", "x")} << "C:/evil.txt";
        QTest::newRow("backslash") << "zip" << std::vector<MadeEntry>{kfm, file("kfm\\..\\..\\evil.txt", "x")} << "kfm\\..\\..\\evil.txt";
        // Were the link created first, the file after it would be written through it into /etc.
        // The row expects the file to be refused by name.
        QTest::newRow("symlink out, then a file through it")
            << "tar"
            << std::vector<MadeEntry>{kfm, {MadeEntry::Symlink, "kfm/etc", {}, "/etc", 0}, file("kfm/etc/evil.conf", "x")} << "kfm/etc/evil.conf";
        // Links and pipes are kept as entry types by tar, so these rows use it.
        QTest::newRow("hard link out") << "tar" << std::vector<MadeEntry>{kfm, {MadeEntry::Hardlink, "kfm/passwd", {}, "/etc/passwd", 0}}
                                       << "kfm/passwd";
        QTest::newRow("fifo") << "tar" << std::vector<MadeEntry>{kfm, {MadeEntry::Fifo, "kfm/pipe", {}, {}, 0}} << "kfm/pipe";
        // Windows reserves CON as a device name even with an extension. It is refused on every
        // platform.
        QTest::newRow("device name") << "zip" << std::vector<MadeEntry>{kfm, file("kfm/CON.txt", "x")} << "kfm/CON.txt";
    }

    void hostile_entries_are_refused_and_nothing_lands_outside()
    {
        QFETCH(QString, format);
        QFETCH(std::vector<MadeEntry>, entries);
        QFETCH(QString, refused);
        TempDir outside;
        // The engine folder lies one level inside the temporary folder, so a file that climbs out
        // of it still shows up in the snapshot.
        const QString engine = outside.mkdir("engine");
        const QByteArray archive = make_archive(format, entries);
        const InstallPlan plan = plan_of(archive, engine);
        QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
        QStringList names;
        for (const RefusedEntry& r : plan.refused) {
            // The zip reader may hand backslashes over as slashes already.
            names << QString(r.name).replace('\\', '/');
            QVERIFY(!r.reason.isEmpty());
        }
        QVERIFY2(names.contains(refused.replace('\\', '/')), qPrintable(names.join(", ")));
        // safe_entry_path has to give each target back unchanged; a target it would alter or
        // reject fails here.
        for (const QString& target : planned_targets(plan))
            QCOMPARE(safe_entry_path(target), target);
        const InstallResult result = install_plan(archive, plan, engine);
        // A refused entry does not fail the install: the rest of the archive still goes in.
        QVERIFY2(result.ok, qPrintable(result.error));
        // Only the character's definition file, inside the engine folder.
        QCOMPARE(snapshot(outside.path()).filter(QRegularExpression("^[^=]*$")),
                 (QStringList{"engine", "engine/chars", "engine/chars/kfm"}));
        // Three folders and one file, chars/kfm/kfm.def, make four lines. The pattern above kept
        // only the lines without "=", so the file is counted here.
        QCOMPARE(snapshot(outside.path()).size(), 4);
        // The absolute path would land outside the temporary folder, where the snapshot cannot see
        // it.
        QVERIFY(!QFileInfo::exists("/tmp/taviro-evil.txt"));
    }

    // The stage is still installed, but without the files it names by climbing out or by an
    // absolute path. The item's notes are how the user learns of it.
    void files_a_stage_names_outside_the_engine_folder_are_left_out()
    {
        TempDir engine;
        const QByteArray archive = make_archive("zip", {file("st/x.def", stage_def("X", "../../../x.sff", "C:/music/x.mp3")),
                                                        file("x.sff", "s"), file("st/run.dll", "MZ")});
        const InstallPlan plan = plan_of(archive, engine.path());
        QCOMPARE(plan.items.size(), size_t(1));
        QCOMPARE(targets_of(plan.items.front()), QStringList{"stages/x.def"});
        QCOMPARE(plan.items.front().notes.size(), 2);
        // A library a stage names is never placed, wherever it would go.
        const QByteArray planted = make_archive("zip", {file("y.def", stage_def("Y", "y.sff", "../Taviro.dll")), file("y.sff", "s"),
                                                        file("Taviro.dll", "MZ")});
        // From stages/, "../Taviro.dll" would be a file in the engine folder itself. It is
        // dropped, while the y.sff named beside it is installed as usual.
        const InstallPlan second = plan_of(planted, engine.path());
        QCOMPARE(targets_of(second.items.front()), (QStringList{"stages/y.def", "stages/y.sff"}));
    }

    void archives_that_cannot_be_installed_say_why_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("key");
        // The entry is 1,073,741,824 bytes long once unpacked, but zeros shrink to a tiny part of
        // that in the zip.
        QTest::newRow("1 GB of zeros") << make_archive("zip", {file("kfm/kfm.def", char_def("K")), {MadeEntry::File, "kfm/big.sff", {}, {}, qint64(1) << 30}})
                                       << "archive_bomb";
        QByteArray noise(200000, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run. Noise hardly compresses, so cutting the
        // archive in half goes through the data of kfm.sff and also loses the zip's directory,
        // which is stored at the end.
        QRandomGenerator random(7);
        for (char& c : noise)
            c = char(random.generate());
        QByteArray damaged = make_archive("zip", {file("kfm/kfm.def", char_def("K")), file("kfm/kfm.sff", noise)});
        damaged = damaged.left(damaged.size() / 2);
        QTest::newRow("damaged") << damaged
                                 << "archive_unreadable";
        QTest::newRow("not an archive") << QByteArray("just some text, no archive at all") << "archive_unreadable";
        QTest::newRow("no definition file") << make_archive("zip", {file("readme.txt", "hello")}) << "archive_nothing";
        // This kind of zip encryption leaves the file names readable and hides only the contents,
        // so the character is visible in the listing but its definition cannot be read.
        QTest::newRow("password")
            << make_archive("zip", {file("kfm/kfm.def", char_def("K"))}, "zip:encryption=zipcrypt,zip:passphrase=secret") << "archive_password";
    }

    // The reason has to be in the plan already, with no items. Installing such a plan anyway must
    // fail as well and write nothing.
    void archives_that_cannot_be_installed_say_why()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, key);
        TempDir engine;
        const InstallPlan plan = plan_of(archive, engine.path());
        QVERIFY(plan.items.empty());
        // A message may end in a reason that differs between systems. It is filled with a marker
        // character and cut there, so only the fixed text before it is compared; a message without
        // a reason is compared whole.
        const QString expected = t(key, {{"reason", "\x01"}}).section(QChar(1), 0, 0);
        QVERIFY2(plan.error.startsWith(expected), qPrintable(plan.error));
        const InstallResult result = install_plan(archive, plan, engine.path());
        QVERIFY(!result.ok);
        QCOMPARE(snapshot(engine.path()), QStringList{});
    }

    // Puts the same two Japanese names into archives in different ways: as Shift_JIS bytes, as
    // UTF-8 with and without the zip's mark for it, and in a 7z.
    void names_are_read_however_the_archive_stores_them_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("preferred"); // the roster's code page
        QTest::addColumn<QString>("code_page"); // the legacy code page the names were read in
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("sound");

        const QString kfm_text = QStringLiteral("カンフーマン");
        const QString sound_text = QStringLiteral("効果音");
        const QByteArray def = char_def(kfm_text.toUtf8());
        const std::vector<MadeEntry> unicode = {file("カンフーマン/カンフーマン.def", def), file("カンフーマン/効果音.snd", "s")};
        const QByteArray kfm = encode_with(kfm_text, "Shift_JIS").value();
        const QByteArray sound = encode_with(sound_text, "Shift_JIS").value();
        const QByteArray old_zip = with_utf8_mark(make_archive("zip", {file(kfm + "/" + kfm + ".def", def), file(kfm + "/" + sound + ".snd", "s")}), false);
        // Makes sure that the raw Shift_JIS bytes really went into the zip. If the writer had
        // converted them, the rows below would test something else.
        QVERIFY(old_zip.contains(QByteArray::fromHex("834a83938374815b")));
        QTest::newRow("old zip in Shift_JIS, a Japanese roster") << old_zip << "Shift_JIS" << "Shift_JIS" << kfm_text << sound_text;
        // Without a detector (the Windows build) the names are read in the
        // system's code page, as an unclear roster is.
        const QString system = system_code_page().isEmpty() ? QStringLiteral("windows-1252") : system_code_page();
        // The expectation follows the machine: Shift_JIS if a detector is available, otherwise the
        // system's code page if the name bytes survive a round trip in it, otherwise windows-1252.
        // The names expected below are decoded in the same code page, readable or not.
        const QString guessed = encoding_detector_available() ? QStringLiteral("Shift_JIS") : round_trips_in(kfm + sound, system) ? system : QStringLiteral("windows-1252");
        QTest::newRow("old zip in Shift_JIS") << old_zip << "" << guessed << decode_with(kfm, guessed) << decode_with(sound, guessed);
        // The code page stays empty for names read as UTF-8, because no legacy code page was
        // needed.
        QTest::newRow("zip marked UTF-8") << with_utf8_mark(make_archive("zip", unicode), true) << "" << "" << kfm_text << sound_text;
        QTest::newRow("zip in UTF-8 without the mark") << with_utf8_mark(make_archive("zip", unicode), false) << "" << "" << kfm_text << sound_text;
        QTest::newRow("7z") << make_archive("7zip", unicode) << "" << "" << kfm_text << sound_text;
    }

    void names_are_read_however_the_archive_stores_them()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, preferred);
        QFETCH(QString, code_page);
        QFETCH(QString, folder);
        QFETCH(QString, sound);
        TempDir engine;
        // The code page of the roster is only a preference: it settles how unmarked bytes are
        // read.
        const ArchiveListing listing = read_archive_listing(archive, {}, {}, preferred);
        QCOMPARE(listing.name_code_page, code_page);
        const InstallPlan plan = plan_install(listing, inputs_for(engine.path()));
        QCOMPARE(plan.items.size(), size_t(1));
        QCOMPARE(plan.items.front().place.shown, "chars/" + folder + "/");
        QStringList targets = targets_of(plan.items.front());
        QStringList expected{"chars/" + folder + "/" + folder + ".def", "chars/" + folder + "/" + sound + ".snd"};
        targets.sort();
        expected.sort();
        QCOMPARE(targets, expected);
        // install_plan is told no code page, yet it must find the same entries again under the
        // names in the plan.
        QVERIFY(install_plan(archive, plan, engine.path()).ok);
        QVERIFY(engine.exists("chars/" + folder + "/" + sound + ".snd"));
    }

    // windows-1252 has no katakana, so a roster in that code page could not store the path. The
    // plan offers a folder name it can store and keeps the original in renamed_from, so that the
    // change can be shown.
    void names_the_roster_cannot_hold_are_offered_renamed()
    {
        const QByteArray archive = make_archive("zip", {file("カンフーマン/カンフーマン.def", char_def("カンフーマン")),
                                                        file("カンフーマン/効果音.snd", "s")});
        TempDir engine;
        const InstallPlan western = plan_install(read_archive_listing(archive), inputs_for(engine.path(), {}, "windows-1252"));
        const PlanItem& item = western.items.front();
        QCOMPARE(item.renamed_from, QStringLiteral("カンフーマン"));
        QVERIFY(encode_with(item.place.roster_paths.first(), "windows-1252").has_value());
        QVERIFY(!item.place.roster_paths.first().contains("カ"));
    }

    void a_folder_is_planned_and_installed_like_an_archive()
    {
        TempDir engine;
        TempDir downloads;
        downloads.write("kfm/kfm.def", char_def("Kung Fu Man"));
        downloads.write("kfm/kfm.sff", "spr");
        downloads.write("kfm/sound/kfm.snd", "snd");
        // This lies beside the chosen kfm folder, so only the links made below lead to it.
        downloads.write("outside/secret.txt", "secret");
        // Links, to a folder and to a file outside: listed as refused, never followed.
        QVERIFY(QFile::link(downloads.file("outside"), downloads.file("kfm/etc.lnk")));
        // The links end in .lnk because QFile::link on Windows needs that suffix to make a working
        // link.
        QVERIFY(QFile::link(downloads.file("outside/secret.txt"), downloads.file("kfm/secret.lnk")));
        const QStringList before = snapshot(downloads.path());

        const ArchiveListing listing = read_folder_listing(downloads.file("kfm"));
        QVERIFY(listing.error.isEmpty());
        QStringList refused;
        for (const RefusedEntry& r : listing.refused)
            refused << r.name + ": " + r.reason;
        // The names begin with the chosen folder's own name, the same shape as an archive with one
        // folder at its root, so one planner serves both.
        QCOMPARE(refused, (QStringList{"kfm/etc.lnk: " + t("archive_refused_link"), "kfm/secret.lnk: " + t("archive_refused_link")}));
        const InstallPlan plan = plan_install(listing, inputs_for(engine.path()));
        QVERIFY(plan.from_folder);
        QCOMPARE(plan.items.size(), size_t(1));
        QCOMPARE(plan.items.front().name, QStringLiteral("Kung Fu Man"));
        QCOMPARE(targets_of(plan.items.front()), (QStringList{"chars/kfm/kfm.def", "chars/kfm/kfm.sff", "chars/kfm/sound/kfm.snd"}));

        const InstallResult result = install_plan_from_folder(downloads.file("kfm"), plan, engine.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        // The comparison is exact, so it also proves that neither link nor the file behind them
        // was copied.
        QCOMPARE(snapshot(engine.path()), (QStringList{"chars", "chars/kfm", "chars/kfm/kfm.def=" + char_def("Kung Fu Man").toHex(),
                                                       "chars/kfm/kfm.sff=" + QByteArray("spr").toHex(), "chars/kfm/sound",
                                                       "chars/kfm/sound/kfm.snd=" + QByteArray("snd").toHex()}));
        // The folder itself is copied from, never moved or changed.
        QCOMPARE(snapshot(downloads.path()), before);
    }

    void a_folder_that_cannot_be_installed_says_why()
    {
        TempDir engine;
        TempDir downloads;
        downloads.write("pack/kfm/kfm.def", char_def("Kung Fu Man"));
        // 1,048,577 bytes, one more than the limit of 1 << 20 set for the second case below. The
        // definition file adds to that.
        downloads.write("pack/kfm/kfm.sff", QByteArray((1 << 20) + 1, 's'));
        downloads.write("notes/readme.txt", "hello");
        // Returns only the planning error. Empty braces for the limits mean the defaults.
        auto error_of = [&](const QString& folder, const ArchiveLimits& limits) {
            return plan_install(read_folder_listing(downloads.file(folder), limits), inputs_for(engine.path())).error;
        };
        ArchiveLimits few;
        few.max_entries = 2;
        QCOMPARE(error_of("pack", few), t("folder_too_many", {{"count", "2"}}));
        ArchiveLimits small;
        small.max_total_bytes = qint64(1) << 20;
        // The message gives the limit in whole megabytes: 1 << 20 bytes becomes "1".
        QCOMPARE(error_of("pack", small), t("folder_too_large", {{"size", "1"}}));
        QCOMPARE(error_of("notes", {}), t("folder_nothing"));
        QCOMPARE(error_of("missing", {}), t("folder_unreadable", {{"name", QDir::toNativeSeparators(downloads.file("missing"))}}));

        // A file that grows between the plan and the copy: nothing is installed.
        const InstallPlan plan = plan_install(read_folder_listing(downloads.file("pack")), inputs_for(engine.path()));
        QCOMPARE(plan.items.size(), size_t(1));
        // One byte more than was planned, 1,048,578 instead of 1,048,577, is enough to refuse the
        // copy.
        downloads.write("pack/kfm/kfm.sff", QByteArray((1 << 20) + 2, 's'));
        const InstallResult result = install_plan_from_folder(downloads.file("pack"), plan, engine.path());
        QVERIFY(!result.ok);
        QCOMPARE(result.error, t("folder_changed"));
        // kfm.def did not change, but it may not be left behind either.
        QCOMPARE(snapshot(engine.path()), QStringList{});
    }

    void planned_names_never_collide()
    {
        // Two folders of one name in one archive, and one already installed.
        TempDir engine;
        // Takes the name kfm-2 on disk, while plain kfm is still free.
        engine.write("chars/kfm-2/kfm.def", "x");
        const QByteArray archive = make_archive("zip", {file("a/kfm/kfm.def", char_def("A")), file("b/kfm/kfm.def", char_def("B"))});
        const InstallPlan plan = plan_of(archive, engine.path());
        QCOMPARE(plan.items.size(), size_t(2));
        QCOMPARE(plan.items[0].place.shown, QStringLiteral("chars/kfm/"));
        QVERIFY(!plan.items[0].conflict());
        // The first folder gets kfm. For the second, kfm is taken by the plan and kfm-2 by the
        // disk, so it becomes kfm-3. Both places are free, so neither item is a conflict.
        QCOMPARE(plan.items[1].place.shown, QStringLiteral("chars/kfm-3/"));
        QVERIFY(!plan.items[1].conflict());
    }
};

TAVIRO_TEST(ArchiveInstallTest)
#include "archive_install_test.moc"
