#pragma once
// One line of the roster file, kept as the bytes it was read as. An edit
// replaces the bytes of one field only; the text it puts there is held as
// text (UTF-8 inside the line's bytes, marked as typed) until the file is
// written, so it is encoded in whatever code page the roster has by then and
// every byte around it stays as read.
//
// Fields are found on the bytes: the separators (",", ";", "=", blanks) are
// ASCII below 0x40, and no supported code page uses such a byte inside a
// multi-byte character, so a field boundary never cuts a character.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace taviro {

// `text` in `code_page`, when those bytes read back as the same text (a code
// page that maps two characters to one byte form cannot hold the other);
// nothing otherwise.
std::optional<QByteArray> encode_exactly(const QString& text, const QString& code_page);

// Where the line's first non-blank byte stands (its size when none). Lines
// are told apart by their bytes, as the engine does, so the code page a
// roster is shown in never changes which lines are entries.
qsizetype first_non_blank(const QByteArray& bytes);

struct FieldSpan {
    qsizetype begin = 0; // trimmed field bytes
    qsizetype end = 0;
    qsizetype comma = -1; // the comma before the field (-1 for field 1)
};

// A line's ending: "\r\n", "\n", "\r" or none. A roster holds thousands of
// lines, so each keeps only which of the four it is.
class LineBreak {
public:
    LineBreak() = default;
    // `bytes` must be one of the four.
    LineBreak(const QByteArray& bytes);
    LineBreak(const char* bytes)
        : LineBreak(QByteArray(bytes))
    {
    }
    // The ending's bytes (shared, never copied per line).
    const QByteArray& bytes() const;
    operator const QByteArray&() const { return bytes(); }
    bool isEmpty() const { return kind_ == Kind::None; }
    qsizetype size() const { return bytes().size(); }
    bool startsWith(char c) const { return bytes().startsWith(c); }
    void clear() { kind_ = Kind::None; }
    bool operator==(const LineBreak& other) const = default;
    bool operator==(const char* other) const { return bytes() == other; }

private:
    enum class Kind : unsigned char { None, CrLf, Lf, Cr };
    Kind kind_ = Kind::None;
};

struct RosterLine {
    QByteArray bytes; // without its line ending
    // Byte ranges of `bytes` that hold typed text (UTF-8), in order.
    struct Typed {
        qsizetype begin;
        qsizetype end;
    };
    std::vector<Typed> typed;
    LineBreak ending;     // none on the last line
    LineBreak own_ending; // the ending it had before it was kept apart from a bare CR
    bool added = false;   // a line the program made (not in the file as read)

    bool edited() const { return added || !typed.empty(); }
    // The same bytes, typed pieces and endings.
    bool same_as(const RosterLine& other) const;
    // A line made of typed text only.
    static RosterLine made(const QString& text, const QByteArray& ending);

    // Bytes [b, e) as text: read bytes in `code_page`, typed ones as UTF-8.
    QString decode(qsizetype b, qsizetype e, const QString& code_page) const;
    // The whole line as text (decoded when asked: a big roster keeps only its bytes).
    QString text(const QString& code_page) const { return decode(0, bytes.size(), code_page); }
    // The line as written in `code_page`; nothing when typed text does not fit.
    std::optional<QByteArray> encoded(const QString& code_page) const;
    // The typed pieces that `code_page` cannot hold.
    QStringList unencodable(const QString& code_page) const;
    // Whether every read (untyped) byte decodes and encodes back unchanged.
    bool read_bytes_round_trip(const QString& code_page) const;

    // Replaces bytes [at, at + len) by `raw` (ASCII) followed by `typed`.
    void splice(qsizetype at, qsizetype len, const QByteArray& raw, const QString& typed);

    // The fields up to the first ";" (field 1 first).
    std::vector<FieldSpan> fields() const;
    // fields().front() without the others: a line's path is asked for once
    // per row and per table reload.
    FieldSpan first_field() const;
    bool is_parameter(const FieldSpan& s) const;
    // Where the value of parameter `key` (any letter case) begins in the
    // field, else -1.
    qsizetype parameter_value_at(const FieldSpan& s, const char* key) const;
};

} // namespace taviro
