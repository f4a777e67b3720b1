#pragma once
// The Characters and Stages tables as views of the roster document's entry
// lines: one model per section, both over the same document. Cells other than
// the display name are read from the line itself; edits go into the line.

#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace taviro {

// What the table shows of an entry besides its line.
struct RosterRowInfo {
    QString name;
    EntryKind kind = EntryKind::File;
    QString file_rel; // the definition file, relative to the engine folder (kind File)
    QString tried;    // where it was looked for (kind Missing)
};

class RosterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Why a row is no character (translated), empty for a character.
    static constexpr int NotCharacterRole = Qt::UserRole + 1;
    // The row naming the same definition file (int), or -1.
    static constexpr int DuplicateOfRole = Qt::UserRole + 2;

    RosterTableModel(RosterDocument* document, RosterSection section, QObject* parent = nullptr);

    // Describes entries (display name, what they resolve to), given their
    // paths; one call per batch so a batch shares one resolver.
    using Describe = std::function<std::vector<RosterRowInfo>(const QStringList& paths)>;
    void set_describe(Describe describe) { describe_ = std::move(describe); }
    // Rebuilds every row from the document (after it was loaded); `once`,
    // when given, describes the rows in place of the model's own function.
    void reload(const Describe& once = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void set_headers(const QStringList& headers);
    const QStringList& headers() const { return headers_; }

    RosterSection section() const { return section_; }
    RosterDocument* document() const { return document_; }
    const RosterRowInfo& info(int r) const { return infos_[size_t(r)]; }
    bool is_character(int r) const { return RosterResolver::is_character(info(r).kind); }
    // The translated reason a row is no character, or empty.
    QString not_character_reason(int r) const;

    // The row as text cells: (Name, Stage, Order, Path) or (Name, Path).
    QString cell(int r, int c) const;
    // The cell as the table shows it: the roster's word for no particular
    // stage ("random") reads in the player's language; `cell` keeps it.
    QString shown_cell(int r, int c) const;
    QStringList row(int r) const;
    std::vector<QStringList> rows() const;

    // Appends entries for the cells' paths (stage and order of character
    // rows go into the line); the Name cell becomes the row's name.
    void append_row(const QStringList& cells);
    void append_rows(std::vector<QStringList> rows, const Describe& once = {});
    // Sets the name and, for characters, the stage and order of a row. False
    // (nothing changes; `reason` says why) when the roster refuses the stage
    // or order.
    bool set_row(int r, const QStringList& cells, QString* reason = nullptr);
    // Removes every entry, then appends the rows.
    void set_rows(std::vector<QStringList> rows);
    // Puts the rows into a new order (order[k]: the row that comes k-th);
    // the document moves their lines. Persistent indexes follow their rows.
    void reorder_rows(const std::vector<int>& order);
    // The row that names the same definition file as row r, or -1.
    int duplicate_of(int r) const { return r >= 0 && size_t(r) < duplicates_.size() ? duplicates_[size_t(r)] : -1; }
    // Every row that repeats the file of an earlier row.
    std::vector<int> later_duplicates() const;
    // Removes the given rows' lines (any order, duplicates allowed).
    void remove_rows(std::vector<int> rows);
    void clear();
    // Describes every row again (names and whether the files exist).
    void refresh_infos();

    // What the rows show besides their lines, in row order.
    const std::vector<RosterRowInfo>& infos() const { return infos_; }
    // Undo and redo: `removed` rows from `first` give way to `inserted`.
    // `take_lines` removes their lines from the document and `put_lines`
    // puts the new ones in; the table tells its views between the two, so
    // it never shows more rows than the document has entries.
    void splice_rows(int first, int removed, std::vector<RosterRowInfo> inserted, const std::function<void()>& take_lines,
                     const std::function<void()>& put_lines);
    // The same as one reset, for a change of the document (`change`) that
    // moves rows of both tables.
    void reset_rows(std::vector<RosterRowInfo> infos, const std::function<void()>& change);

private:
    int columns() const { return section_ == RosterSection::Characters ? 4 : 2; }
    std::vector<RosterRowInfo> describe(const QStringList& paths, const Describe& once = {}) const;
    // Recomputes duplicates_; `notify` emits dataChanged for rows that changed.
    void find_duplicates(bool notify);

    RosterDocument* document_;
    RosterSection section_;
    Describe describe_;
    QStringList headers_;
    std::vector<RosterRowInfo> infos_;
    std::vector<int> duplicates_;
};

} // namespace taviro
