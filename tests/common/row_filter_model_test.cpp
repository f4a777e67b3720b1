/*
 * Puts a filtering and sorting proxy on top of a small string table and compares the rows it shows
 * with the rows expected. The model tests fill a RowTableModel, make it the source of a
 * RowFilterModel, then change the filter text, the sorting or the table and read the outcome back
 * through shown(). A QAbstractItemModelTester watches the proxy meanwhile, so an inconsistent
 * change signal fails a test as surely as a wrong row. Two data-driven tests check fold_for_search
 * and natural_compare on their own.
 */
#include "test_support.h"

#include "common/row_filter_model.h"
#include "common/row_table_model.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;

namespace {

// Reads one column through the proxy's indexes, so the list reflects filter and sort order
// together. A proxy without rows gives an empty list.
QStringList shown(const RowFilterModel& filter, int column = 0)
{
    QStringList out;
    for (int r = 0; r < filter.rowCount(); ++r)
        out << filter.index(r, column).data().toString();
    return out;
}

} // namespace

class RowFilterModelTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot of the same name without _data once for each row added here.
    void folding_drops_case_and_accents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ascii") << "Kung FU Man" << "kung fu man";
        QTest::newRow("accents") << QString::fromUtf8("Émile Ñandú Çà") << "emile nandu ca";
        // One letter becomes two, so folded text can be longer than its source and positions in
        // one do not carry over to the other.
        QTest::newRow("sharp s") << QString::fromUtf8("Straße") << "strasse";
        // The first character is the single ligature U+FB01. Only a compatibility decomposition
        // opens it into f and i; a canonical one leaves it whole.
        QTest::newRow("ligature") << QString::fromUtf8("ﬁghter") << "fighter";
        QTest::newRow("kana stays") << QString::fromUtf8("格斗家") << QString::fromUtf8("格斗家");
        QTest::newRow("cyrillic case") << QString::fromUtf8("Ёжик") << QString::fromUtf8("ежик");
    }
    void folding_drops_case_and_accents()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(fold_for_search(text), folded);
    }

    void keeps_rows_whose_name_or_path_contains_the_text()
    {
        RowTableModel table(3);
        // The word "emile" stands in the name and path of row 0, but in row 1 only in the middle
        // column, which the filter is not given.
        table.set_rows({{QString::fromUtf8("Émile"), "zz", "chars/emile/emile.def"},
                        {"Kung Fu Man", "emile", "kfm"},
                        {"Lina", "random", "chars/LINA/lina.def"}});
        RowFilterModel filter({0, 2});
        // Attached before the source model is set, so the signals of that step are checked too.
        // QtTest mode turns a broken model rule into a test failure.
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&table);
        QCOMPARE(filter.rowCount(), 3);

        filter.set_filter_text("EMILE");
        QCOMPARE(shown(filter), QStringList({QString::fromUtf8("Émile")})); // column 1 is not searched
        // The outer blanks are ignored. The slash occurs only in paths, so the match comes from
        // "chars/LINA/lina.def" although the name column is what gets compared.
        filter.set_filter_text(" lina/ ");
        QCOMPARE(shown(filter), QStringList({"Lina"}));
        QVERIFY(filter.is_filtering());
        // The proxy's row 0 is row 2 of the table: the list holds source row numbers in the order
        // shown.
        QCOMPARE(filter.visible_source_rows(), std::vector<int>({2}));
        // Text spanning two columns matches nothing.
        filter.set_filter_text("lina chars");
        QCOMPARE(filter.rowCount(), 0);
        filter.set_filter_text("");
        QCOMPARE(filter.rowCount(), 3);
        QVERIFY(!filter.is_filtering());
    }

    void follows_the_table_while_filtering()
    {
        RowTableModel table(2);
        table.set_rows({{"Kung Fu Man", "kfm"}, {"Lina", "lina"}});
        RowFilterModel filter({0, 1});
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&table);
        filter.set_filter_text("fu");
        QCOMPARE(shown(filter), QStringList({"Kung Fu Man"}));
        table.append_row({"Fuuma", "fuuma"});
        QCOMPARE(shown(filter), QStringList({"Kung Fu Man", "Fuuma"}));
        // A row that starts to match has to appear at its table position, between the two rows
        // already shown, not at the end.
        table.set_row(1, {"Lina Fu", "lina"});
        QCOMPARE(shown(filter), QStringList({"Kung Fu Man", "Lina Fu", "Fuuma"}));
        // Neither "Kung Man" nor "kfm" contains "fu", so an edit alone takes the row out of the
        // view.
        table.set_row(0, {"Kung Man", "kfm"});
        QCOMPARE(shown(filter), QStringList({"Lina Fu", "Fuuma"}));
        // Fuuma moves from table row 2 to row 1 here, so the proxy's source row numbers must
        // follow or it would show the wrong row.
        table.remove_rows({1});
        QCOMPARE(shown(filter), QStringList({"Fuuma"}));
        // Replacing the whole table keeps the filter text in force.
        table.set_rows({{"Fu", "x"}});
        QCOMPARE(shown(filter), QStringList({"Fu"}));
    }

    void a_scattered_change_keeps_the_selected_rows_that_stay()
    {
        // Every other row matches "even": one layout change, not 50 removals.
        RowTableModel table(2);
        std::vector<QStringList> rows;
        for (int i = 0; i < 100; ++i)
            rows.push_back({QStringLiteral("%1 %2").arg(i % 2 ? "odd" : "even").arg(i), QStringLiteral("p%1").arg(i)});
        table.set_rows(rows);
        RowFilterModel filter({0, 1});
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&table);
        QItemSelectionModel selection(&filter);
        // Before filtering, proxy rows 4 and 5 are "even 4" and "odd 5": one selected row that
        // stays and one that goes.
        selection.select(filter.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.select(filter.index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy removed(&filter, &QAbstractItemModel::rowsRemoved);
        filter.set_filter_text("EVEN");
        QCOMPARE(filter.rowCount(), 50);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(selection.selectedRows().front().data().toString(), QString("even 4"));

        // Text that keeps the same rows changes nothing the view sees.
        QSignalSpy layout(&filter, &QAbstractItemModel::layoutChanged);
        // No "odd" name and no path contains "eve", so the same 50 rows match and no layout signal
        // is due.
        filter.set_filter_text("eve");
        QCOMPARE(layout.count(), 0);
        QCOMPARE(filter.rowCount(), 50);
        // A short run of rows goes one removal at a time.
        filter.set_filter_text("even 1");
        QCOMPARE(shown(filter).first(), QString("even 10"));
        // The matches are even 10, 12, 14, 16 and 18. There is no "even 1", since 1 is odd.
        QCOMPARE(filter.rowCount(), 5);
        filter.set_filter_text("");
        QCOMPARE(filter.rowCount(), 100);
    }

    void natural_order_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("letters") << "abc" << "abd" << -1;
        QTest::newRow("prefix first") << "ab" << "abc" << -1;
        QTest::newRow("9 before 10") << "9" << "10" << -1;
        // Character by character "1" sorts before "9"; read as numbers, 10 is greater, hence the
        // positive sign.
        QTest::newRow("numbers inside text") << "fighter 10" << "fighter 9" << 1;
        QTest::newRow("leading zeros do not count") << "007" << "7" << 0;
        // The 30-digit numbers differ in the last digit only. Conversion to a 64-bit integer would
        // overflow, so the digits themselves must be compared.
        QTest::newRow("a number longer than 64 bits") << "123456789012345678901234567890" << "123456789012345678901234567891" << -1;
        QTest::newRow("digits before letters") << "1" << "a" << -1;
        QTest::newRow("same") << "kfm" << "kfm" << 0;
        QTest::newRow("empty") << "" << "a" << -1;
    }
    void natural_order()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const auto sign_of = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sign_of(natural_compare(a, b)), sign);
        // Swapping the arguments must flip the sign, and equal texts must stay at 0; a sort relies
        // on both.
        QCOMPARE(sign_of(natural_compare(b, a)), -sign);
    }

    void heading_clicks_sort_up_down_then_give_back_the_table_order()
    {
        RowTableModel table(3);
        const std::vector<QStringList> rows = {{"kfm", "random", "10"},
                                               {QString::fromUtf8("Émile"), "random", "9"},
                                               {"lina", "random", "1"},
                                               {"Kfm", "random", "2"}};
        table.set_rows(rows);
        RowFilterModel filter({0, 2});
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&table);
        QSignalSpy sorting(&filter, &RowFilterModel::sorting_changed);

        filter.cycle_sort(0);
        QVERIFY(filter.is_sorted());
        // Accents and letter case fold; equal keys keep the table's order.
        QCOMPARE(shown(filter), QStringList({QString::fromUtf8("Émile"), "kfm", "Kfm", "lina"}));
        filter.cycle_sort(0);
        // Descending is not the ascending list reversed: kfm still comes before Kfm, because equal
        // keys keep the table's order in both directions.
        QCOMPARE(shown(filter), QStringList({"lina", "kfm", "Kfm", QString::fromUtf8("Émile")}));
        filter.cycle_sort(0);
        QVERIFY(!filter.is_sorted());
        QCOMPARE(shown(filter), QStringList({"kfm", QString::fromUtf8("Émile"), "lina", "Kfm"}));
        // Three clicks give two signals: turning from ascending to descending does not emit one.
        QCOMPARE(sorting.count(), 2); // on, off

        // Another column starts ascending again; numbers sort by value.
        filter.cycle_sort(0);
        // Column 0 is sorted at this point, so the click replaces an active sort instead of
        // starting from none.
        filter.cycle_sort(2);
        QCOMPARE(shown(filter, 2), QStringList({"1", "2", "9", "10"}));
        // The values 1, 2, 9 and 10 sit in table rows 2, 3, 1 and 0. Sorted as text, "10" would
        // come before "2".
        QCOMPARE(filter.visible_source_rows(), std::vector<int>({2, 3, 1, 0}));
        // The table itself never moves.
        QCOMPARE(table.rows(), rows);
    }

    void a_sorted_view_follows_edits_and_the_filter()
    {
        RowTableModel table(2);
        table.set_rows({{"b", "p1"}, {"d", "p2"}, {"a", "p3"}});
        RowFilterModel filter({0, 1});
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&table);
        filter.cycle_sort(0);
        table.append_row({"c", "p4"});
        QCOMPARE(shown(filter), QStringList({"a", "b", "c", "d"}));
        // The edit changes the sort key of table row 1, so the row is placed anew by its new text;
        // it ends up last again.
        table.set_row(1, {"z", "p2"});
        QCOMPARE(shown(filter), QStringList({"a", "b", "c", "z"}));
        table.remove_rows({2});
        QCOMPARE(shown(filter), QStringList({"b", "c", "z"}));
        filter.set_filter_text("p");
        // All paths contain "p", so the filter hides nothing and this second click only turns the
        // order to descending.
        filter.cycle_sort(0);
        QCOMPARE(shown(filter), QStringList({"z", "c", "b"}));
        filter.set_filter_text("p2");
        QCOMPARE(shown(filter), QStringList({"z"}));
        filter.set_filter_text("");
        // The third click ends sorting. The table now holds b, z and c in that order, after the
        // edit and the removal.
        filter.cycle_sort(0);
        QCOMPARE(shown(filter), QStringList({"b", "z", "c"}));
        QCOMPARE(filter.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty(), false);
    }
};

TAVIRO_TEST(RowFilterModelTest)
#include "row_filter_model_test.moc"
