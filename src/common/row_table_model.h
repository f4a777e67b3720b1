#pragma once
// A table model over a plain vector of text rows: the working copy of the
// roster and of the screenpack list behind the Characters, Stages and
// ScreenPacks tables. Cheap to fill with tens of thousands of rows.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace taviro {

class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowTableModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void set_headers(const QStringList& headers);
    const QStringList& headers() const { return headers_; }

    const std::vector<QStringList>& rows() const { return rows_; }
    const QStringList& row(int r) const { return rows_[static_cast<size_t>(r)]; }
    // The cell text, or empty when the row has fewer cells.
    QString cell(int r, int c) const;

    void append_row(const QStringList& cells);
    void append_rows(std::vector<QStringList> rows);
    void set_row(int r, const QStringList& cells);
    void set_rows(std::vector<QStringList> rows);
    // Removes the given rows (any order, duplicates allowed) in one pass.
    void remove_rows(std::vector<int> rows);
    void clear();

private:
    int columns_;
    QStringList headers_;
    std::vector<QStringList> rows_;
};

} // namespace taviro
