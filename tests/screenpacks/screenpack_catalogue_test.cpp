/*
 * Checks the lookups behind the screenpack list against real files in temporary folders: which
 * system.def files a search returns and how it names them, which preview image is picked, and
 * which lifebar belongs to a screenpack. The remaining tests cover plain calculations, namely the
 * preview sizes and the names derived from a path. Paths in search results are relative to the
 * engine folder, and the set of known paths is carried from one search to the next.
 */
#include "test_support.h"

#include "screenpacks/screenpack_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

class ScreenpackCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void search_lists_data_first_each_file_once_and_adds_nothing_twice()
    {
        TempDir engine;
        engine.write("system.def", "");
        engine.write("zz/sp_b/system.def", "");
        engine.write("data/system.def", "");
        engine.write("data/deep/sp_a/system.def", "");
        // This file and other/not_system.def are decoys: a name must be system.def as a whole, so
        // four of the six files count.
        engine.write("data/deep/sp_a/System.def.bak", "");
        engine.write("other/not_system.def", "");
        QSet<QString> known;
        const auto rows = search_screenpacks(engine.path(), known);
        QCOMPARE(rows.size(), size_t(4));
        // Both files under data come before the others; each is listed once.
        QStringList data_paths{rows[0][1], rows[1][1]};
        // The order of the two files within data is not part of the expectation, so they are
        // sorted before comparing.
        data_paths.sort();
        QCOMPARE(data_paths, QStringList({"data/deep/sp_a/system.def", "data/system.def"}));
        // A system.def directly in the engine folder is named after that folder, whose name the
        // test has to read from the temporary path.
        const QString engine_name = QFileInfo(engine.path()).fileName();
        for (const QStringList& row : rows) {
            if (row[1] == "data/system.def")
                QCOMPARE(row[0], QString("data"));
            else if (row[1] == "system.def")
                QCOMPARE(row[0], engine_name);
            else if (row[1] == "zz/sp_b/system.def")
                QCOMPARE(row[0], QString("sp_b"));
        }
        // The search adds what it returns to the set, which is why the second call finds nothing
        // new.
        QCOMPARE(known.size(), qsizetype(4));
        QVERIFY(search_screenpacks(engine.path(), known).empty());
    }

    void search_skips_known_paths_by_their_normalised_form()
    {
        TempDir engine;
        engine.write("data/a/system.def", "");
        engine.write("data/b/system.def", "");
        // The second entry differs from data/b/system.def in letter case only and does not count
        // as the same path, so b is still returned.
        QSet<QString> known{"data/a/system.def", "DATA/B/system.def"};
        const auto rows = search_screenpacks(engine.path(), known);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0], QStringList({"b", "data/b/system.def"}));
        // An empty engine path and a folder that does not exist both give an empty result.
        QSet<QString> nothing;
        QVERIFY(search_screenpacks(QString(), nothing).empty());
        QVERIFY(search_screenpacks(engine.file("missing"), nothing).empty());
    }

    void preview_image_search_order_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::newRow("preview.png over logo.png") << QStringList{"logo.png", "preview.png"} << "preview.png";
        // Where file names ignore letter case, Preview.png is preview.png.
        QTest::newRow("logo.png over Preview.png") << QStringList{"Preview.png", "logo.png", "preview.jpg"}
                                                   << (taviro::platform::WINDOWS ? "Preview.png" : "logo.png");
        QTest::newRow("only preview.jpg") << QStringList{"preview.jpg"} << "preview.jpg";
        QTest::newRow("Preview.jpg last") << QStringList{"Preview.jpg"} << "Preview.jpg";
        QTest::newRow("jpeg extension is not tried") << QStringList{"preview.jpeg", "logo.jpg", "shot.png"} << "";
        // Writing preview.png/x creates a folder called preview.png, so a check for mere existence
        // would accept it.
        QTest::newRow("a folder named preview.png is not an image") << QStringList{"preview.png/x"} << "";
    }
    void preview_image_search_order()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        TempDir folder;
        for (const QString& f : files)
            folder.write(f, "x");
        const QString result = find_preview_image(folder.path());
        const QString name = result.isEmpty() ? QString() : QFileInfo(result).fileName();
        // Where the file system ignores letter case, the result may be spelled either way.
        QVERIFY2(name.compare(found, taviro::platform::FILE_NAME_CASE) == 0, qPrintable(name));
    }

    void preview_sizes_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("enlarged");
        QTest::addColumn<QSize>("thumbnail");
        // The expected sizes fit boxes of 960 x 720 and 176 x 126 with the proportions kept. Here
        // the width decides: 1080 * 960 / 1920 = 540 and 1080 * 176 / 1920 = 99.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(960, 540) << QSize(176, 99);
        QTest::newRow("1000x2000") << QSize(1000, 2000) << QSize(360, 720) << QSize(63, 126);
        // The enlarged height 768 * 960 / 1366 = 539.7 is cut to 539, while the thumbnail height
        // 98.95 is rounded to 99.
        QTest::newRow("1366x768 truncated") << QSize(1366, 768) << QSize(960, 539) << QSize(176, 99);
        QTest::newRow("800x600 unchanged") << QSize(800, 600) << QSize(800, 600) << QSize(168, 126);
        QTest::newRow("small image never enlarged") << QSize(100, 50) << QSize(100, 50) << QSize(100, 50);
        // The height would scale to less than one pixel and is held at 1. The width is 959 rather
        // than 960 because the product is truncated just below the whole number.
        QTest::newRow("very thin keeps a pixel") << QSize(100000, 1) << QSize(959, 1) << QSize(176, 1);
    }
    void preview_sizes()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, enlarged);
        QFETCH(QSize, thumbnail);
        QCOMPARE(enlarged_size(image), enlarged);
        QCOMPARE(thumbnail_size(image), thumbnail);
    }

    void lifebar_beside_the_screenpack()
    {
        TempDir engine;
        engine.write("data/sp/system.def", "");
        QCOMPARE(lifebar_beside(engine.path(), "data/sp/system.def"), QString());
        // Names are compared as the file system compares them: where letter
        // case is ignored, both spellings name one file.
        const auto found = [&] { return lifebar_beside(engine.path(), "data/sp/system.def"); };
        engine.write("data/sp/Fight.def", "");
        QVERIFY2(found().compare("data/sp/Fight.def", taviro::platform::FILE_NAME_CASE) == 0, qPrintable(found()));
        // On a case-sensitive file system both spellings now exist and the lower-case one wins;
        // elsewhere this writes the same file again.
        engine.write("data/sp/fight.def", "");
        QCOMPARE(found(), QString("data/sp/fight.def"));
        // A screenpack outside the engine folder gets no lifebar.
        TempDir outside;
        outside.write("sp/system.def", "");
        outside.write("sp/fight.def", "");
        QCOMPARE(lifebar_beside(engine.path(), outside.file("sp/system.def")), QString());
    }

    void holder_folder_names()
    {
        QCOMPARE(holder_folder_name("data/demo_sp/system.def"), QString("demo_sp"));
        // Backslashes separate folders on every platform, not just on Windows.
        QCOMPARE(holder_folder_name("C:\\packs\\mine\\system.def"), QString("mine"));
        // A bare file name has no folder to be named after.
        QCOMPARE(holder_folder_name("system.def"), QString());
        QCOMPARE(motif_text("demo_sp", "data/demo_sp/system.def"), QString("demo_sp  (data/demo_sp/system.def)"));
    }
};

TAVIRO_TEST(ScreenpackCatalogueTest)
#include "screenpack_catalogue_test.moc"
