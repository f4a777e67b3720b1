#pragma once
// The engine's roster file (data/select.def) held as its lines. The entry
// lines of the first [Characters] and the first [ExtraStages] section are what
// the Characters and Stages tables show; an edit changes only the bytes of the
// field it edits, so every other byte of the file (comments, filler, blocks,
// parameters, other sections, line endings, the byte-order mark, the rest of
// the edited line) is written back exactly as it was read, whatever code page
// the file is shown in. A roster in UTF-16 (with its byte-order mark) is
// worked on as UTF-8 and written back in UTF-16.

#include "catalogue/roster_line.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

enum class RosterSection { Characters, Stages };
enum class RosterField { Stage, Order };

// Why `value` cannot stand in that field of a character line, or empty: a ","
// or ";" would make the engine (and the next read) see another field or a
// comment there.
QString roster_field_refusal(RosterField field, const QString& value);

class RosterDocument : public QObject {
    Q_OBJECT
public:
    explicit RosterDocument(QObject* parent = nullptr);

    // Replaces the content. `code_page` forces the code page the file is
    // shown in and new text is written in (empty: the detected one).
    // `detected` stands in for the detector's guess (empty: ask it).
    void load(const QByteArray& bytes, const QString& code_page = {}, const QString& detected = {});
    // No file: empty, UTF-8, the platform's line ending.
    void clear();
    // Takes over what `loaded` holds (a document loaded on another thread),
    // as if it had been loaded here; `loaded` is left with this one's old content.
    void take_loaded(RosterDocument& loaded);
    QByteArray to_bytes() const;
    // The bytes as they were read (what is on disk when nobody else wrote it).
    const QByteArray& original_bytes() const { return original_; }

    // Edited since it was read (or last saved).
    bool modified() const { return modified_; }
    void mark_saved();

    // "UTF-8", "UTF-16LE", "UTF-16BE" or a legacy code page name.
    QString code_page() const { return code_page_; }
    // What the file itself suggests (the default for a file of ASCII only).
    QString detected_code_page() const { return detected_; }
    // Why the file cannot be shown in `code_page` (empty: the detected one),
    // or empty when it can: every byte as read must decode in it and encode
    // back to the same bytes.
    QString code_page_refusal(const QString& code_page) const;
    // Shows the lines in another code page (empty: the detected one) when
    // code_page_refusal allows it; text typed by edits stays text and is
    // written in the new code page. The file's bytes do not change.
    bool set_code_page(const QString& code_page, QString* reason = nullptr);
    bool has_bom() const { return !prefix_.isEmpty(); }
    bool is_utf16() const { return storage_ != Storage::Bytes; }
    QByteArray newline() const { return newline_; }

    int count(RosterSection section) const;
    // The entry's line number in the file (0-based).
    size_t line_of(RosterSection section, int entry) const { return entries_[int(section)][size_t(entry)]; }
    size_t line_count() const { return lines_.size(); }
    // The entry's whole line, decoded.
    QString line_text(RosterSection section, int entry) const;
    // Field 1 (the path or placeholder), trimmed, without an inline comment.
    QString path(RosterSection section, int entry) const;
    // Character field 2 trimmed; "random" when the line has none (or only a
    // parameter there).
    QString stage(int entry) const;
    // The value of the character's "order=" parameter; "1" when it has none.
    QString order(int entry) const;

    // Removes the entries' own lines (any order, duplicates allowed).
    void remove(RosterSection section, std::vector<int> entries);
    // Puts the section's entries into a new order: order[k] is the entry that
    // comes k-th. Each entry's line moves together with the comment lines
    // directly above it; every other line (blank lines, comments standing
    // apart, other sections) keeps its place. Lines move byte for byte.
    void reorder(RosterSection section, const std::vector<int>& order);
    // True when the entry's line carries parameters of its own beyond the
    // order (a stage other than "random", music, ...): a slot, not a copy.
    bool has_own_parameters(int entry) const;

    // Why set_character would refuse these values, or empty.
    QString character_edit_refusal(const QString& stage, const QString& order) const;
    // Changes only what differs from the line as it stands: the bytes of the
    // stage field and of the order parameter's value; every other byte of the
    // line stays. Refused (nothing changes, false, `reason` says why) when a
    // value holds "," or ";" or the code page cannot hold it.
    bool set_character(int entry, const QString& stage, const QString& order, QString* reason = nullptr);
    // Appends an entry after the last entry line of the section (creating the
    // section at the end of the file when it is missing). `stage` and `order`
    // are left out of the line when empty.
    void append(RosterSection section, const QString& path, const QString& stage = {}, const QString& order = {});
    struct NewEntry {
        QString path;
        QString stage;
        QString order;
    };
    void append(RosterSection section, const std::vector<NewEntry>& entries);
    // Adds the section's header at the end of the file when it is missing.
    void ensure_section(RosterSection section);

    // Typed text (of edits and new lines) that the code page cannot hold.
    QStringList unencodable_lines() const;

    // The lines as they stand, and the line numbers of a section's entries
    // (what an undo step keeps of the file).
    const std::vector<RosterLine>& lines() const { return lines_; }
    const std::vector<size_t>& entry_lines(RosterSection section) const { return entries_[int(section)]; }
    // Puts `lines` in the place of `count` lines from `at`, exactly as given
    // (an undo step going back or forth); they are shown in the current code
    // page. Whether the file counts as edited is the caller's to say.
    void replace_lines(size_t at, size_t count, std::vector<RosterLine> lines);
    // Undo and redo know when the lines are those of the file as read or
    // saved again.
    void set_modified(bool modified);

signals:
    // Any edit, load or clear.
    void changed();
    void modified_changed(bool modified);

private:
    using Line = RosterLine;
    // How the file's bytes relate to the lines' bytes.
    enum class Storage { Bytes, Utf16LE, Utf16BE };
    void index();
    // The code page the lines' bytes are in (UTF-8 for a UTF-16 file).
    QString line_code_page() const;
    const Line& entry_line(RosterSection section, int entry) const;
    void set_line_text(size_t line, const QString& text);
    void touch();
    void insert_lines(size_t at, std::vector<Line> lines);
    void keep_breaks_apart();

    std::vector<Line> lines_;
    QByteArray original_;
    QString code_page_;
    QString detected_;
    QByteArray prefix_; // the byte-order mark(s) as read
    Storage storage_ = Storage::Bytes;
    QByteArray newline_;
    bool modified_ = false;
    // Line numbers of the entries, and of each section's header (or -1).
    std::vector<size_t> entries_[2];
    long long header_[2] = {-1, -1};
};

} // namespace taviro
