#pragma once
// A filter over a table model: keeps the rows whose text in the chosen
// columns contains the typed text, ignoring letter case and accents. The
// folded text of every row is kept until the table changes, so a keystroke
// at 10,000 rows costs one substring test per row.
//
// It also sorts the rows it shows by a column, as a view only: the table
// model keeps its order (the file's). Each column's folded text is worked
// out once per change of the table, and rows compare by it without making
// strings; runs of digits compare by their value ("9" before "10").

#include <QSortFilterProxyModel>
#include <QString>
#include <vector>

namespace taviro {

// Lower-cased text without accents ("Émile" -> "emile", "ß" -> "ss").
QString fold_for_search(const QString& text);
// <0, 0 or >0 as `a` sorts before, with or after `b`: character by
// character, except that runs of ASCII digits compare by their value.
int natural_compare(QStringView a, QStringView b);

class RowFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    RowFilterModel(std::vector<int> columns, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    void set_filter_text(const QString& text);
    QString filter_text() const { return text_; }
    bool is_filtering() const { return !needle_.isEmpty(); }

    // The source rows of the visible rows, in view order.
    std::vector<int> visible_source_rows() const;

    // Sorted by a column (else the rows keep the table's order).
    bool is_sorted() const { return sortColumn() >= 0; }
    // A click on a column's heading: the first sorts by it ascending, the
    // second descending, the third gives back the table's order.
    void cycle_sort(int column);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The headings' tooltip says how clicks sort.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void sorting_changed(bool sorted);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void build_haystack() const;
    void build_sort_keys(int column) const;

    std::vector<int> columns_;
    QString text_;
    QString needle_; // folded text_
    mutable std::vector<QString> haystack_;
    // Whether each source row passes needle_ (valid with haystack_).
    mutable std::vector<char> shown_;
    mutable bool stale_ = true;
    // Folded text of the sort column, by source row.
    mutable std::vector<QString> sort_keys_;
    mutable int keys_column_ = -1;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace taviro
