/*
 * Checks the roster's building blocks without opening the app window: working out a new row order,
 * applying it to the roster's bytes, finding duplicate entries and keeping a backup. A row order
 * lists, for each new place, the old index of the row that goes there. The order functions only
 * compute such lists, and RosterDocument then moves the lines, so every list has to be a
 * permutation of the rows. The expected files are compared byte for byte, because comments, blank
 * lines and line endings must survive.
 */
#include "test_support.h"

#include "catalogue/roster_backup.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_duplicates.h"
#include "catalogue/roster_reorder.h"

#include <QTest>

using namespace taviro;
using Order = std::vector<int>;

namespace {

constexpr auto CHARS = RosterSection::Characters;

// Entries with a comment above one of them, a blank line, a block, a comment
// that stands apart at the end, another section and a last line ending in CR.
const QByteArray ROSTER =
    "; My roster\r\n"
    "[characters]\r\n"
    "; --- row 1 ---\r\n"
    "kfm, stages/dojo.def, order=3 ; the hero\r\n"
    "Some Pack\\sub\\x.def,, ORDER = 2\r\n"
    "\r\n"
    "empty\r\n"
    "slot = {\r\n"
    "  ryo, random\r\n"
    "}\r\n"
    "chars/kfm/kfm.def, random, boss=1\r\n"
    "; end of characters\r\n"
    "\r\n"
    "[ExtraStages]\r\n"
    "stages/x.def\r\n"
    "[Characters]\r\n"
    "second, section\r";

} // namespace

// Lets QTest::addColumn and QFETCH carry an Order through the data tables.
Q_DECLARE_METATYPE(Order)

class RosterToolsTest : public QObject {
    Q_OBJECT
private slots:
    void new_orders_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("count");
        QTest::addColumn<Order>("selected");
        // Only the "before" rows use this value, the place in the old order in front of which the
        // selection goes. The 0 in the "up" and "down" rows is ignored.
        QTest::addColumn<int>("before");
        QTest::addColumn<Order>("expected");
        QTest::newRow("up: one row") << "up" << 4 << Order{2} << 0 << Order{0, 2, 1, 3};
        // Neighbouring rows move as one: row 1 hops below both of them, and rows 2 and 3 keep
        // their sequence.
        QTest::newRow("up: a block") << "up" << 5 << Order{2, 3} << 0 << Order{0, 2, 3, 1, 4};
        // Rows that do not touch each move one place by themselves: 1 changes places with 0, and 3
        // with 2.
        QTest::newRow("up: rows apart") << "up" << 5 << Order{1, 3} << 0 << Order{1, 0, 3, 2, 4};
        // Rows 0 and 1 have nowhere to go and must not swap with each other, while row 3 still
        // passes row 2.
        QTest::newRow("up: a block at the top stays") << "up" << 4 << Order{0, 1, 3} << 0 << Order{0, 1, 3, 2};
        QTest::newRow("down: one row") << "down" << 4 << Order{1} << 0 << Order{0, 2, 1, 3};
        QTest::newRow("down: at the bottom stays") << "down" << 3 << Order{1, 2} << 0 << Order{0, 1, 2};
        // The selection may come in any sequence; the moved rows keep their order in the table, so
        // {3, 1} arrives as 1, 3.
        QTest::newRow("before: to the top") << "before" << 5 << Order{3, 1} << 0 << Order{1, 3, 0, 2, 4};
        QTest::newRow("before: to the end") << "before" << 4 << Order{0, 2} << 4 << Order{1, 3, 0, 2};
        // The target lies inside the moved block. Rows 0 and 3 remain, the block goes back between
        // them, and nothing changes.
        QTest::newRow("before: onto itself") << "before" << 4 << Order{1, 2} << 2 << Order{0, 1, 2, 3};
        // Row 7 does not exist among three rows and is dropped, and target 99 is treated as the
        // end, so row 0 becomes the last.
        QTest::newRow("before: out of range") << "before" << 3 << Order{0, 7} << 99 << Order{1, 2, 0};
    }
    void new_orders()
    {
        QFETCH(QString, how);
        QFETCH(int, count);
        QFETCH(Order, selected);
        QFETCH(int, before);
        QFETCH(Order, expected);
        const Order got = how == "up" ? move_up_order(count, selected)
                          : how == "down" ? move_down_order(count, selected)
                                          : move_before_order(count, selected, before);
        QCOMPARE(got, expected);
        QVERIFY(is_permutation_of(got, count));
    }

    void an_order_of_visible_rows_leaves_hidden_rows_in_place()
    {
        // Rows 1, 3 and 4 of six are visible; the visible row 2 (row 4) goes first.
        QCOMPARE(spread_order(6, {1, 3, 4}, {2, 0, 1}), Order({0, 4, 2, 1, 3, 5}));
        // The right length is not enough: here 0 comes twice and 2 is absent. The next list has
        // distinct values but is too short for three rows.
        QVERIFY(!is_permutation_of({0, 0, 1}, 3));
        QVERIFY(!is_permutation_of({0, 1}, 3));
    }

    void reordering_moves_entry_lines_with_their_comment()
    {
        RosterDocument doc;
        doc.load(ROSTER);
        // The block's three lines count as entries too: kfm, Some Pack, empty, "slot = {", ryo,
        // "}" and chars/kfm make seven. The entry under the second [Characters] header is not
        // among them, so no reordering can touch it.
        QCOMPARE(doc.count(CHARS), 7);
        // The last entry first: everything else moves down one entry place.
        doc.reorder(CHARS, {6, 0, 1, 2, 3, 4, 5});
        QVERIFY(doc.modified());
        // The comment directly above kfm moves with it. The blank line belongs to no entry and
        // stays behind the second entry place, so it now follows kfm instead of Some Pack; the
        // comment at the end stays at the end.
        const QByteArray expected =
            "; My roster\r\n"
            "[characters]\r\n"
            "chars/kfm/kfm.def, random, boss=1\r\n"
            "; --- row 1 ---\r\n"
            "kfm, stages/dojo.def, order=3 ; the hero\r\n"
            "\r\n"
            "Some Pack\\sub\\x.def,, ORDER = 2\r\n"
            "empty\r\n"
            "slot = {\r\n"
            "  ryo, random\r\n"
            "}\r\n"
            "; end of characters\r\n"
            "\r\n"
            "[ExtraStages]\r\n"
            "stages/x.def\r\n"
            "[Characters]\r\n"
            "second, section\r";
        QCOMPARE(doc.to_bytes(), expected);
        QCOMPARE(doc.path(CHARS, 0), QString("chars/kfm/kfm.def"));
        QCOMPARE(doc.order(1), QString("3"));
        // And back: the file is as it was.
        doc.reorder(CHARS, {1, 2, 3, 4, 5, 6, 0});
        QCOMPARE(doc.to_bytes(), ROSTER);
    }

    void reordering_keeps_the_files_last_line_ending()
    {
        RosterDocument doc;
        doc.load("[Characters]\nkfm\nryo");
        doc.reorder(CHARS, {1, 0});
        // The missing line break belongs to the end of the file, not to ryo's line. If it moved
        // along with ryo, both entries would run together into one line.
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\nryo\nkfm"));
        doc.load("[Characters]\r\nkfm\r\nryo\r\n");
        doc.reorder(CHARS, {1, 0});
        QCOMPARE(doc.to_bytes(), QByteArray("[Characters]\r\nryo\r\nkfm\r\n"));
    }

    void reordering_refuses_what_is_no_new_order()
    {
        RosterDocument doc;
        doc.load(ROSTER);
        // In turn: the order that is already there, a list with 0 twice and no 6, one that is too
        // short and an empty one. None may mark the roster as modified, or Save would rewrite the
        // file for nothing.
        for (const Order& order : {Order{0, 1, 2, 3, 4, 5, 6}, Order{0, 0, 1, 2, 3, 4, 5}, Order{1, 0}, Order{}})
            doc.reorder(CHARS, order);
        QVERIFY(!doc.modified());
        QCOMPARE(doc.to_bytes(), ROSTER);
    }

    void duplicates_name_each_other_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<Order>("partners");
        QTest::addColumn<Order>("later");
        QTest::newRow("none") << QStringList{"a", "b", ""} << Order{-1, -1, -1} << Order{};
        QTest::newRow("a pair") << QStringList{"a", "b", "a"} << Order{2, -1, 0} << Order{2};
        // The first copy names the next one (row 1) and later copies name the first (row 0). The
        // later copies are the rows whose partner stands above them, here 1 and 3, so deleting
        // those leaves row 0.
        QTest::newRow("three copies point at the first") << QStringList{"a", "a", "b", "a"} << Order{1, 0, -1, 0} << Order{1, 3};
        // An empty key stands for an entry that cannot be compared, so two of them are not a pair.
        QTest::newRow("empty keys are no copies") << QStringList{"", ""} << Order{-1, -1} << Order{};
        QTest::newRow("letter case counts") << QStringList{"chars/KFM/kfm.def", "chars/kfm/kfm.def"} << Order{-1, -1} << Order{};
    }
    void duplicates_name_each_other()
    {
        QFETCH(QStringList, keys);
        QFETCH(Order, partners);
        QFETCH(Order, later);
        const std::vector<QString> key_vector(keys.begin(), keys.end());
        QCOMPARE(duplicate_partners(key_vector), partners);
        QCOMPARE(later_copies(partners), later);
    }

    void a_backup_keeps_the_file_as_it_is_on_disk()
    {
        taviro_test::TempDir dir;
        const QString file = dir.write("data/select.def", "[Characters]\nkfm\n");
        // A backup that is already there gets replaced, not kept or numbered.
        dir.write("data/select.def.bak", "an older backup\n");
        BackupResult r = keep_backup(file);
        QVERIFY(r.ok);
        QVERIFY(r.written);
        QCOMPARE(r.backup, file + ".bak");
        QCOMPARE(dir.read("data/select.def.bak"), QByteArray("[Characters]\nkfm\n"));
        QCOMPARE(dir.read("data/select.def"), QByteArray("[Characters]\nkfm\n"));

        // No file, nothing to keep.
        r = keep_backup(dir.file("data/none.def"));
        // A file that does not exist counts as success with nothing written, so callers have to
        // look at written, not only at ok, before they mention a backup.
        QVERIFY(r.ok);
        QVERIFY(!r.written);
        QVERIFY(!dir.exists("data/none.def.bak"));
    }

    void a_backup_that_cannot_be_written_says_why()
    {
        taviro_test::TempDir dir;
        const QString file = dir.write("data/select.def", "[Characters]\nkfm\n");
        // A folder of that name cannot be replaced by a file, which makes the write fail without
        // any change to access rights.
        dir.mkdir("data/select.def.bak"); // a folder in the backup's place
        const BackupResult r = keep_backup(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("select.def.bak"), qPrintable(r.error));
    }
};

TAVIRO_TEST(RosterToolsTest)
#include "roster_tools_test.moc"
