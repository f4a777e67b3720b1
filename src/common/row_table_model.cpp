/*
 * Holds rows of text cells and serves them to views, with the column count fixed at construction.
 * Rows may hold fewer cells than there are columns; reads through data() end in cell(), which
 * gives blank text for the gap. Each change to rows_ is wrapped in the matching begin and end
 * calls or followed by dataChanged, which keeps attached views and proxies in step.
 */
#include "row_table_model.h"

#include <algorithm>

namespace taviro {

RowTableModel::RowTableModel(int columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(columns)
{
    for (int i = 0; i < columns; ++i)
        headers_ << QString();
}

int RowTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_)
        return {};
    // The tooltip is the cell's own text, so a value cut short by a narrow column can be read in
    // full.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return cell(index.row(), index.column());
    return {};
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    // Row headings end up here and get the base class's numbering, which starts at 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag, views offer no editing; rows change through the methods below.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void RowTableModel::set_headers(const QStringList& headers)
{
    headers_ = headers;
    // A short list is padded with blanks. A longer one is kept whole, but columnCount() does not
    // grow with it.
    while (headers_.size() < columns_)
        headers_ << QString();
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

QString RowTableModel::cell(int r, int c) const
{
    if (r < 0 || r >= rowCount())
        return {};
    const QStringList& cells = rows_[static_cast<size_t>(r)];
    return c >= 0 && c < cells.size() ? cells[c] : QString();
}

void RowTableModel::append_row(const QStringList& cells)
{
    const int r = rowCount();
    beginInsertRows({}, r, r);
    rows_.push_back(cells);
    endInsertRows();
}

void RowTableModel::append_rows(std::vector<QStringList> rows)
{
    // An empty insertion would announce a last row before the first, which beginInsertRows does
    // not allow. With 5 rows present and 3 added, the range is 5 to 7.
    if (rows.empty())
        return;
    const int r = rowCount();
    beginInsertRows({}, r, r + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void RowTableModel::set_row(int r, const QStringList& cells)
{
    if (r < 0 || r >= rowCount())
        return;
    rows_[static_cast<size_t>(r)] = cells;
    emit dataChanged(index(r, 0), index(r, columns_ - 1));
}

void RowTableModel::set_rows(std::vector<QStringList> rows)
{
    // A reset makes views drop their selection and current row, unlike the row-by-row changes.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void RowTableModel::remove_rows(std::vector<int> rows)
{
    // Sorting comes first because unique only drops neighbours. With 4 rows, {5, 2, 5, -1} becomes
    // {2}; both ways of removing below rely on sorted, distinct, valid indexes.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= rowCount(); }), rows.end());
    if (rows.empty())
        return;
    if (rows.size() > 64) {
        // One reset instead of many removals keeps deleting thousands of rows instant.
        beginResetModel();
        std::vector<QStringList> kept;
        kept.reserve(rows_.size() - rows.size());
        size_t k = 0;
        for (size_t i = 0; i < rows_.size(); ++i) {
            // rows is sorted, so k only has to point at the next row to drop while i walks the
            // table once.
            if (k < rows.size() && static_cast<size_t>(rows[k]) == i) {
                ++k;
                continue;
            }
            kept.push_back(std::move(rows_[i]));
        }
        rows_ = std::move(kept);
        endResetModel();
        return;
    }
    // From the back, so that a removal does not shift the rows still to go: taking out 7 leaves 2
    // where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        beginRemoveRows({}, *it, *it);
        rows_.erase(rows_.begin() + *it);
        endRemoveRows();
    }
}

void RowTableModel::clear()
{
    set_rows({});
}

} // namespace taviro
