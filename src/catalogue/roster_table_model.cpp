/*
 * Presents one section of the roster document as a Qt table and passes edits back into the
 * document's lines. Three lists run side by side by row number: the document's entries, infos_ and
 * duplicates_, so a change to the rows has to reach all three. Paths read from the document go
 * through describe, which yields the infos; their file_rel values feed find_duplicates, and its
 * result feeds the tooltip, DuplicateOfRole and later_duplicates. Views learn of a change through
 * a reset, a layout change or row signals, and the duplicates are worked out again afterwards or
 * within it.
 */
#include "roster_table_model.h"

#include "catalogue/roster_duplicates.h"
#include "catalogue/roster_reorder.h"
#include "i18n/translations.h"

#include <algorithm>

namespace taviro {

RosterTableModel::RosterTableModel(RosterDocument* document, RosterSection section, QObject* parent)
    : QAbstractTableModel(parent)
    , document_(document)
    , section_(section)
{
    // Until set_headers is called the headings are blank. Without these strings headerData would
    // fall through to the base class, which shows column numbers.
    for (int i = 0; i < columns(); ++i)
        headers_ << QString();
}

std::vector<RosterRowInfo> RosterTableModel::describe(const QStringList& paths, const Describe& once) const
{
    // A describer given for this one call wins over the stored one. Either must return one info
    // per path, in the order of the paths, because callers place the results by index.
    if (once)
        return once(paths);
    if (describe_)
        return describe_(paths);
    // With no describer at all the path serves as the name, and the kind stays at its default,
    // File, so such rows count as characters.
    std::vector<RosterRowInfo> out(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        out[size_t(i)].name = paths[i];
    return out;
}

void RosterTableModel::reload(const Describe& once)
{
    beginResetModel();
    QStringList paths;
    const int n = document_->count(section_);
    paths.reserve(n);
    for (int r = 0; r < n; ++r)
        paths << document_->path(section_, r);
    infos_ = describe(paths, once);
    // No dataChanged here: views read every cell again once the reset ends.
    find_duplicates(false);
    endResetModel();
}

void RosterTableModel::find_duplicates(bool notify)
{
    // Rows of other kinds than File hand in an empty key, whatever their line says, so it is the
    // resolved file that is compared and not the text of the entry.
    std::vector<QString> keys(infos_.size());
    for (size_t r = 0; r < infos_.size(); ++r)
        if (infos_[r].kind == EntryKind::File)
            keys[r] = infos_[r].file_rel;
    std::vector<int> fresh = duplicate_partners(keys);
    if (notify && !infos_.empty()) {
        int first = -1;
        int last = -1;
        // Finds the first and last row whose partner changed; a row beyond the old list counts as
        // changed. One signal covers the whole span: if only rows 2 and 7 differ, rows 2 to 7 are
        // announced.
        for (size_t r = 0; r < fresh.size(); ++r) {
            if (r < duplicates_.size() && duplicates_[r] == fresh[r])
                continue;
            if (first < 0)
                first = int(r);
            last = int(r);
        }
        // Stored before the signal, since views answer dataChanged by asking for duplicate_of at
        // once.
        duplicates_ = std::move(fresh);
        if (first >= 0)
            emit dataChanged(index(first, 0), index(last, columns() - 1));
        return;
    }
    duplicates_ = std::move(fresh);
}

std::vector<int> RosterTableModel::later_duplicates() const
{
    std::vector<bool> is_slot(duplicates_.size(), false);
    // Flags character rows that have a partner and parameters of their own, for later_copies to
    // take into account; for stages no row is flagged. The count check keeps has_own_parameters
    // within the document's entries.
    if (section_ == RosterSection::Characters)
        for (size_t r = 0; r < is_slot.size() && int(r) < document_->count(section_); ++r)
            is_slot[r] = duplicates_[r] >= 0 && document_->has_own_parameters(int(r));
    return later_copies(duplicates_, is_slot);
}

void RosterTableModel::reorder_rows(const std::vector<int>& order)
{
    // An order of the wrong length or with a repeated row is dropped without a signal, because the
    // loops below use its values as indexes unchecked.
    if (!is_permutation_of(order, rowCount()) || is_identity(order))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order: where each old row goes. For order {2, 0, 1}, new_row is {1, 2, 0}, so
    // an index on old row 2 ends up on row 0.
    std::vector<int> new_row(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        new_row[size_t(order[k])] = int(k);
    // Read only after layoutAboutToBeChanged, because views and proxy models may create persistent
    // indexes in answer to that signal.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(new_row[size_t(i.row())], i.column());
    // The document and infos_ take the same order, one after the other, so line r and info r still
    // belong together.
    document_->reorder(section_, order);
    std::vector<RosterRowInfo> moved;
    moved.reserve(infos_.size());
    for (int r : order)
        moved.push_back(std::move(infos_[size_t(r)]));
    infos_ = std::move(moved);
    find_duplicates(false);
    // Must come before layoutChanged: views and proxies then look up their rows through the
    // persistent indexes.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RosterTableModel::refresh_infos()
{
    QStringList paths;
    for (int r = 0; r < rowCount(); ++r)
        paths << document_->path(section_, r);
    // The fresh info replaces the old one whole, so a name set through set_row or a Name cell
    // gives way to the described one. The number of rows stays, so a dataChanged is enough and the
    // selection survives.
    std::vector<RosterRowInfo> fresh = describe(paths);
    for (size_t r = 0; r < fresh.size(); ++r)
        infos_[r] = std::move(fresh[r]);
    find_duplicates(false);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1));
}

int RosterTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent gives 0. The count comes from infos_ and not from
    // the document, so after a change made directly in the document the table keeps its old length
    // until reload or a similar call.
    return parent.isValid() ? 0 : static_cast<int>(infos_.size());
}

int RosterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QString RosterTableModel::not_character_reason(int r) const
{
    // info reads infos_ unchecked, so r must be a row of the table. For a File the text is empty,
    // which the tooltip in data takes as the sign to show the cell instead.
    const RosterRowInfo& i = info(r);
    switch (i.kind) {
    case EntryKind::File:
        return {};
    case EntryKind::Missing:
        return t(QStringLiteral("roster_not_found"), {{QStringLiteral("path"), i.tried}});
    case EntryKind::EmptySlot:
        return t(QStringLiteral("roster_empty_slot"));
    case EntryKind::RandomSelect:
        return t(QStringLiteral("roster_random_slot"));
    case EntryKind::Filler:
        return t(QStringLiteral("roster_filler"));
    case EntryKind::Block:
        return t(QStringLiteral("roster_block"));
    }
    return {};
}

QString RosterTableModel::shown_cell(int r, int c) const
{
    const QString text = cell(r, c);
    // Only the stage column of the characters is translated, in any letter case. EditRole goes
    // through cell, so an editor still gets the word that stands in the line.
    if (section_ == RosterSection::Characters && c == 1 && text.compare(QLatin1String("random"), Qt::CaseInsensitive) == 0)
        return t(QStringLiteral("stage_random"));
    return text;
}

QVariant RosterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return shown_cell(index.row(), index.column());
    if (role == Qt::EditRole)
        return cell(index.row(), index.column());
    if (role == Qt::ToolTipRole) {
        // The reason replaces the cell's text; a duplicate adds a second line to either. Rows are
        // counted from 1 for the reader, so partner row 4 is shown as 5.
        const QString reason = not_character_reason(index.row());
        QString tip = reason.isEmpty() ? shown_cell(index.row(), index.column()) : reason;
        if (const int other = duplicate_of(index.row()); other >= 0)
            tip += QLatin1Char('\n')
                   + t(QStringLiteral("roster_duplicate"), {{QStringLiteral("row"), QString::number(other + 1)},
                                                            {QStringLiteral("name"), info(other).name},
                                                            {QStringLiteral("path"), cell(other, columns() - 1)}});
        return tip;
    }
    if (role == NotCharacterRole)
        return not_character_reason(index.row());
    if (role == DuplicateOfRole)
        return duplicate_of(index.row());
    return {};
}

QVariant RosterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RosterTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable no cell can be edited in place; changes come in through set_row and
    // the other methods.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
}

void RosterTableModel::set_headers(const QStringList& headers)
{
    headers_ = headers;
    // A short list is padded so that every column has an entry; surplus headings are kept but no
    // column shows them.
    while (headers_.size() < columns())
        headers_ << QString();
    emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

QString RosterTableModel::cell(int r, int c) const
{
    if (r < 0 || r >= rowCount())
        return {};
    if (c == 0)
        return info(r).name;
    // The path stands in the last column of both layouts, 1 for stages and 3 for characters, which
    // is why callers ask for columnCount() - 1.
    if (section_ == RosterSection::Stages)
        return c == 1 ? document_->path(section_, r) : QString();
    switch (c) {
    case 1:
        return document_->stage(r);
    case 2:
        return document_->order(r);
    case 3:
        return document_->path(section_, r);
    }
    return {};
}

QStringList RosterTableModel::row(int r) const
{
    QStringList out;
    for (int c = 0; c < columns(); ++c)
        out << cell(r, c);
    return out;
}

std::vector<QStringList> RosterTableModel::rows() const
{
    std::vector<QStringList> out;
    out.reserve(infos_.size());
    for (int r = 0; r < rowCount(); ++r)
        out.push_back(row(r));
    return out;
}

void RosterTableModel::append_row(const QStringList& cells)
{
    append_rows({cells});
}

void RosterTableModel::append_rows(std::vector<QStringList> rows, const Describe& once)
{
    // A row without a path has no line to stand for it.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](const QStringList& cells) {
                                  // value gives an empty string for a cell that is not there, so a
                                  // row with too few cells is dropped as well.
                                  return cells.value(section_ == RosterSection::Characters ? 3 : 1).trimmed().isEmpty();
                              }),
               rows.end());
    if (rows.empty())
        return;
    const bool chars = section_ == RosterSection::Characters;
    std::vector<RosterDocument::NewEntry> entries;
    QStringList paths;
    for (const QStringList& cells : rows) {
        RosterDocument::NewEntry e;
        e.path = cells.value(chars ? 3 : 1);
        if (chars) {
            e.stage = cells.value(1);
            e.order = cells.value(2);
        }
        paths << e.path;
        entries.push_back(std::move(e));
    }
    // Runs before any row is announced. The blank rows are already gone, so paths, fresh and rows
    // share one numbering; a name in the cells then overrides the described one, and an empty Name
    // cell leaves it.
    std::vector<RosterRowInfo> fresh = describe(paths, once);
    for (size_t i = 0; i < fresh.size(); ++i)
        if (!rows[i].value(0).isEmpty())
            fresh[i].name = rows[i].value(0);
    const int first = rowCount();
    // The last row is inclusive: three rows added to ten are announced as 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    document_->append(section_, entries);
    infos_.insert(infos_.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    endInsertRows();
    // duplicates_ still has its old length here, so all the new rows count as changed, along with
    // older rows that gained a partner. It has to follow endInsertRows, as dataChanged may only
    // name rows the views know.
    find_duplicates(true);
}

bool RosterTableModel::set_row(int r, const QStringList& cells, QString* reason)
{
    if (r < 0 || r >= rowCount())
        return false;
    // A refused stage or order leaves the whole row as it was, name included.
    if (section_ == RosterSection::Characters && !document_->set_character(r, cells.value(1), cells.value(2), reason))
        return false;
    // The path among the cells is not taken over, so the kind and the duplicates stay valid
    // without describing the row again.
    infos_[size_t(r)].name = cells.value(0);
    emit dataChanged(index(r, 0), index(r, columns() - 1));
    return true;
}

void RosterTableModel::set_rows(std::vector<QStringList> rows)
{
    clear();
    append_rows(std::move(rows));
}

void RosterTableModel::remove_rows(std::vector<int> rows)
{
    // Both ways of removal below need the rows ascending, without repeats and within the table.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= rowCount(); }), rows.end());
    if (rows.empty())
        return;
    // A reset makes views drop their selection and persistent indexes; up to 64 rows are removed
    // singly, so those of the remaining rows survive.
    if (rows.size() > 64) {
        // One reset instead of many removals keeps deleting thousands of rows instant.
        beginResetModel();
        document_->remove(section_, rows);
        std::vector<RosterRowInfo> kept;
        kept.reserve(infos_.size() - rows.size());
        // k walks along the sorted rows while i walks over the infos: with rows {1, 3} of five, 0,
        // 2 and 4 are kept.
        size_t k = 0;
        for (size_t i = 0; i < infos_.size(); ++i) {
            if (k < rows.size() && static_cast<size_t>(rows[k]) == i) {
                ++k;
                continue;
            }
            kept.push_back(std::move(infos_[i]));
        }
        infos_ = std::move(kept);
        find_duplicates(false);
        endResetModel();
        return;
    }
    // From the back, so the numbers still to come stay right: taking row 1 first would turn old
    // row 3 into row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        beginRemoveRows({}, *it, *it);
        document_->remove(section_, {*it});
        infos_.erase(infos_.begin() + *it);
        // Keeps the remaining partners beside their rows, so the comparison at the end announces
        // only rows whose partner number differs.
        if (size_t(*it) < duplicates_.size())
            duplicates_.erase(duplicates_.begin() + *it);
        endRemoveRows();
    }
    find_duplicates(true);
}

void RosterTableModel::splice_rows(int first, int removed, std::vector<RosterRowInfo> inserted, const std::function<void()>& take_lines,
                                   const std::function<void()>& put_lines)
{
    const int added = int(inserted.size());
    // Both values are cut to the table: with 10 rows, first 8 and removed 5 become 8 and 2. The
    // comparison with added uses the cut number.
    first = std::clamp(first, 0, rowCount());
    removed = std::clamp(removed, 0, rowCount() - first);
    const auto at = [this](int r) { return infos_.begin() + r; };
    if (removed == added) {
        // The same rows, other content: one change of their cells.
        take_lines();
        put_lines();
        std::move(inserted.begin(), inserted.end(), at(first));
        if (added > 0)
            emit dataChanged(index(first, 0), index(first + added - 1, columns() - 1));
        find_duplicates(true);
        return;
    }
    // Rows named as duplicates may be gone in between.
    std::fill(duplicates_.begin(), duplicates_.end(), -1);
    if (removed > 0)
        beginRemoveRows({}, first, first + removed - 1);
    // The lines go after the removal is announced and before it is finished, so infos_ and the
    // document shrink within the same pair of signals.
    take_lines();
    infos_.erase(at(first), at(first + removed));
    duplicates_.resize(infos_.size(), -1);
    if (removed > 0)
        endRemoveRows();
    // Runs before the new rows are announced, so a view that asks for their cells finds the lines
    // in place.
    put_lines();
    if (added > 0) {
        beginInsertRows({}, first, first + added - 1);
        infos_.insert(at(first), std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
        // Padding at the end does the same as inserting in the middle, because every partner was
        // set to -1 above.
        duplicates_.resize(infos_.size(), -1);
        endInsertRows();
    }
    find_duplicates(true);
}

void RosterTableModel::reset_rows(std::vector<RosterRowInfo> infos, const std::function<void()>& change)
{
    beginResetModel();
    // The document changes inside the reset; infos must describe its entries as they stand after
    // change, one per entry and in their order.
    change();
    infos_ = std::move(infos);
    find_duplicates(false);
    endResetModel();
}

void RosterTableModel::clear()
{
    // Goes through remove_rows so that the document loses its lines too. With an empty table
    // nothing happens and no signal is sent.
    std::vector<int> all(infos_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    remove_rows(std::move(all));
}

} // namespace taviro
