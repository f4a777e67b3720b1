/*
 * Filters and sorts a table through folded copies of its text, indexed by source row and worked
 * out when first needed. A change of the source only marks them stale, and the next use rebuilds
 * them. set_filter_text works out which rows the new text keeps, compares them with shown_ and
 * tells the proxy only when some differ; filterAcceptsRow then just reads shown_. lessThan
 * compares keys held for one column at a time, and cycle_sort goes through sort, which announces a
 * switch between sorted and unsorted.
 */
#include "row_filter_model.h"

#include "i18n/translations.h"

namespace taviro {

QString fold_for_search(const QString& text)
{
    // Text wholly below 0x80 has no accents or ligatures to split, so lower-casing alone gives
    // what the long way would.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLower();
    // Compatibility decomposition splits "é" into "e" and a combining mark
    // (and "ﬁ" into "fi"); the marks are dropped, then case is folded.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing)
            continue;
        out += c;
    }
    // Simple case folding keeps "ß"; full folding makes it "ss".
    return out.toCaseFolded().replace(QChar(0x00DF), QLatin1String("ss"));
}

// Each text has its own index, since equal numbers may differ in length: "a007" and "a7" compare
// as 0.
int natural_compare(QStringView a, QStringView b)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Leading zeros do not count; a longer run is a larger number.
            while (i < a.size() && a[i] == u'0')
                ++i;
            while (j < b.size() && b[j] == u'0')
                ++j;
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            // With the zeros gone the digit counts decide first: "10" has two against one for "9".
            // Nothing is converted to a number, so a long run cannot overflow.
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            for (; i < ei; ++i, ++j)
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out with everything before it equal, so the one with less left sorts first:
    // "stage" before "stage2".
    const qsizetype rest_a = a.size() - i;
    const qsizetype rest_b = b.size() - j;
    return rest_a == rest_b ? 0 : (rest_a < rest_b ? -1 : 1);
}

RowFilterModel::RowFilterModel(std::vector<int> columns, QObject* parent)
    : QSortFilterProxyModel(parent)
    , columns_(std::move(columns))
{
}

void RowFilterModel::setSourceModel(QAbstractItemModel* source)
{
    // The previous source may live on, and its signals must no longer touch the text kept for the
    // new one.
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    stale_ = true;
    keys_column_ = -1;
    // Connected before the base class connects its own handlers, so the
    // folded text is marked stale before the proxy filters changed rows.
    if (source) {
        // Marks only; the folding waits until a filter test or a comparison needs it. A
        // keys_column_ of -1 matches no real column, so lessThan rebuilds its keys.
        const auto mark = [this] {
            stale_ = true;
            keys_column_ = -1;
        };
        connections_ = {
            connect(source, &QAbstractItemModel::dataChanged, this, mark),
            connect(source, &QAbstractItemModel::rowsInserted, this, mark),
            connect(source, &QAbstractItemModel::rowsRemoved, this, mark),
            connect(source, &QAbstractItemModel::rowsMoved, this, mark),
            connect(source, &QAbstractItemModel::layoutChanged, this, mark),
            connect(source, &QAbstractItemModel::modelReset, this, mark),
        };
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void RowFilterModel::set_filter_text(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // filter_text() gives the text as typed, but rows depend on the folded needle alone: going
    // from "Abc" to "abc " leaves it at "abc" and ends here.
    const QString needle = fold_for_search(text.trimmed());
    if (needle == needle_)
        return;
    // Which rows the new text keeps, against the rows shown now.
    if (stale_)
        build_haystack();
    std::vector<char> shown(haystack_.size());
    for (size_t r = 0; r < haystack_.size(); ++r)
        shown[r] = needle.isEmpty() || haystack_[r].contains(needle);
    // Counts unbroken stretches of changed rows, each at its first row. From 1 1 1 1 to 0 0 1 0
    // there are two: rows 0 to 1, and row 3.
    size_t runs = 0;
    bool same = shown_.size() == shown.size();
    for (size_t r = 0; r < shown.size(); ++r) {
        const bool changed = r >= shown_.size() || shown[r] != shown_[r];
        same = same && !changed;
        if (changed && (r == 0 || r - 1 >= shown_.size() || shown[r - 1] == shown_[r - 1]))
            ++runs;
    }
    // Set only now, because build_haystack above fills shown_ from needle_ and the comparison
    // needs the old state. Both must be in place before the proxy is told, as filterAcceptsRow
    // reads them.
    needle_ = needle;
    shown_ = std::move(shown);
    if (same)
        return; // the same rows: nothing to tell the view
    // A few runs of rows come and go one by one (the selection of the rows
    // that stay is untouched); a scattered change is one layout change, not
    // thousands of removals.
    if (runs <= 32)
        invalidateRowsFilter();
    else
        invalidate();
}

void RowFilterModel::build_haystack() const
{
    const QAbstractItemModel* source = sourceModel();
    const int rows = source ? source->rowCount() : 0;
    haystack_.assign(size_t(rows), QString());
    for (int r = 0; r < rows; ++r) {
        QString joined;
        for (int c : columns_) {
            if (!joined.isEmpty())
                joined += QChar(0x1F); // no typed text spans two columns
            joined += source->index(r, c).data().toString();
        }
        haystack_[size_t(r)] = fold_for_search(joined);
    }
    stale_ = false;
    // Worked out again with the text, so that shown_ has one entry per source row and matches the
    // needle in force.
    shown_.assign(haystack_.size(), 0);
    for (size_t r = 0; r < haystack_.size(); ++r)
        shown_[r] = needle_.isEmpty() || haystack_[r].contains(needle_);
}

bool RowFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // An empty needle keeps every row without folding any text. Rows below a parent pass untested,
    // since the haystack covers top-level rows only.
    if (needle_.isEmpty() || source_parent.isValid())
        return true;
    if (stale_ || size_t(source_row) >= shown_.size())
        build_haystack();
    // A row still out of range after the rebuild is hidden, not read past the end.
    return size_t(source_row) < shown_.size() && shown_[size_t(source_row)];
}

std::vector<int> RowFilterModel::visible_source_rows() const
{
    std::vector<int> out;
    const int n = rowCount();
    out.reserve(size_t(n));
    // Mapping through the proxy applies both filter and sort: if the view shows source rows 4 and
    // then 1, the result is {4, 1}.
    for (int r = 0; r < n; ++r)
        out.push_back(mapToSource(index(r, 0)).row());
    return out;
}

} // namespace taviro

namespace taviro {

void RowFilterModel::build_sort_keys(int column) const
{
    const QAbstractItemModel* source = sourceModel();
    const int rows = source ? source->rowCount() : 0;
    // Indexed by source row, as the indexes given to lessThan are, so the keys stay right however
    // the view is ordered.
    sort_keys_.assign(size_t(rows), QString());
    for (int r = 0; r < rows; ++r)
        sort_keys_[size_t(r)] = fold_for_search(source->index(r, column).data().toString());
    keys_column_ = column;
}

bool RowFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int column = left.column();
    // Only one column's keys are held, so sorting by another column replaces them.
    if (keys_column_ != column || size_t(left.row()) >= sort_keys_.size() || size_t(right.row()) >= sort_keys_.size())
        build_sort_keys(column);
    // False both ways round makes the two rows count as equal, which keeps the ordering
    // consistent.
    if (size_t(left.row()) >= sort_keys_.size() || size_t(right.row()) >= sort_keys_.size())
        return false;
    return natural_compare(sort_keys_[size_t(left.row())], sort_keys_[size_t(right.row())]) < 0;
}

void RowFilterModel::sort(int column, Qt::SortOrder order)
{
    // Read before the base class changes sortColumn(), on which is_sorted() rests. Going from one
    // sorted column to another emits nothing.
    const bool was = is_sorted();
    // Column -1 gives back the table's order.
    QSortFilterProxyModel::sort(column < 0 ? -1 : column, column < 0 ? Qt::AscendingOrder : order);
    if (was != is_sorted())
        emit sorting_changed(is_sorted());
}

void RowFilterModel::cycle_sort(int column)
{
    if (column < 0)
        return;
    // The proxy's own sort column and order are the only state: clicks on columns 2, 2 and 5 give
    // 2 ascending, 2 descending, then 5 ascending.
    if (sortColumn() != column)
        sort(column, Qt::AscendingOrder);
    else if (sortOrder() == Qt::AscendingOrder)
        sort(column, Qt::DescendingOrder);
    else
        sort(-1);
}

QVariant RowFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Answered before the source is asked, so every column heading shows the same tip.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return t(QStringLiteral("sort_heading_tip"));
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace taviro
