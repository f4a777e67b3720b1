#pragma once
// The engine's roster file (data/select.def) held as its lines. The entry
// lines of the first [Characters] and the first [ExtraStages] section are what
// the Characters and Stages tables show; an edit changes only its own line
// (and only the field it edits), so every other byte of the file (comments,
// filler, blocks, parameters, other sections, line endings, the byte-order
// mark, a legacy code page) is written back exactly as it was read.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

enum class RosterSection { Characters, Stages };

class RosterDocument : public QObject {
    Q_OBJECT
public:
    explicit RosterDocument(QObject* parent = nullptr);

    // Replaces the content. `code_page` forces the legacy code page the file
    // is decoded and written in when it is not UTF-8 (empty: detected).
    void load(const QByteArray& bytes, const QString& code_page = {});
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

    // "UTF-8" or a legacy code page name.
    QString code_page() const { return code_page_; }
    // What the file itself suggests (the default for a file of ASCII only).
    QString detected_code_page() const { return detected_; }
    // Reads the lines in another code page (empty: the detected one); edited
    // and new lines are written in it. The file's bytes do not change.
    void set_code_page(const QString& code_page);
    bool has_bom() const { return bom_; }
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
    // Changes only what differs from the line as it stands: the stage field
    // and the order parameter; every other field and the comment stay.
    void set_character(int entry, const QString& stage, const QString& order);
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

    // Edited lines that the code page cannot hold, as text.
    QStringList unencodable_lines() const;

signals:
    // Any edit, load or clear.
    void changed();
    void modified_changed(bool modified);

private:
    struct Line {
        QByteArray bytes;  // without its line ending
        QByteArray ending; // "\r\n", "\n", "\r" or empty on the last line
        QString text;      // decoded
        bool edited = false; // written from `text` instead of `bytes`
        QByteArray own_ending; // the ending it had before it was kept apart from a bare CR
    };
    struct Fields; // the parts of an entry line
    void index();
    Fields fields(const QString& text) const;
    const Line& entry_line(RosterSection section, int entry) const;
    void set_line_text(size_t line, const QString& text);
    void touch();
    void insert_lines(size_t at, std::vector<Line> lines);
    void keep_breaks_apart();

    std::vector<Line> lines_;
    QByteArray original_;
    QString code_page_;
    QString detected_;
    bool bom_ = false;
    QByteArray newline_;
    bool modified_ = false;
    // Line numbers of the entries, and of each section's header (or -1).
    std::vector<size_t> entries_[2];
    long long header_[2] = {-1, -1};
};

} // namespace taviro
