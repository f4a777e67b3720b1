#pragma once
// A filter over a table model: keeps the rows whose text in the chosen
// columns contains the typed text, ignoring letter case and accents. The
// folded text of every row is kept until the table changes, so a keystroke
// at 10,000 rows costs one substring test per row.

#include <QSortFilterProxyModel>
#include <QString>
#include <vector>

namespace taviro {

// Lower-cased text without accents ("Émile" -> "emile", "ß" -> "ss").
QString fold_for_search(const QString& text);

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

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    void build_haystack() const;

    std::vector<int> columns_;
    QString text_;
    QString needle_; // folded text_
    mutable std::vector<QString> haystack_;
    // Whether each source row passes needle_ (valid with haystack_).
    mutable std::vector<char> shown_;
    mutable bool stale_ = true;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace taviro
