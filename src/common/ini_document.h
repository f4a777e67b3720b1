#pragma once
// A lossless, line-based INI document. Every line of the original bytes is
// kept exactly (comments, blank lines, entries before the first section,
// repeated keys, lines without "=", a byte-order mark, any line ending); only
// keys that are set change, in place. New keys go to the end of their section,
// new sections to the end of the document. Keys and section names are
// case-sensitive and values are verbatim text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace taviro {

class IniDocument {
public:
    IniDocument();
    static IniDocument parse(const QByteArray& bytes);

    QByteArray to_bytes() const;

    // The value of the last occurrence of `key` in `section` (all occurrences
    // of the section count as one section).
    std::optional<QString> value(const QString& section, const QString& key) const;
    bool has_section(const QString& section) const;
    // Section names in file order, each once. Entries before the first section
    // header belong to the section named "" which is not listed.
    QStringList sections() const;
    // The section's keys in order of first appearance, each with its last value.
    std::vector<std::pair<QString, QString>> entries(const QString& section) const;

    // Sets every occurrence of the key in the section, keeping the text up to
    // and including "=" and the blanks after it; appends "key = value" at the
    // end of the section when the key is missing, and the section (followed by
    // an empty line) at the end of the document when that is missing.
    void set(const QString& section, const QString& key, const QString& value);
    // Appends an empty section header when the section is missing.
    void ensure_section(const QString& section);

    // Line ending used for new lines: the first one found when parsing, else
    // the platform's.
    QByteArray line_ending() const { return newline_; }

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QByteArray text;   // without its line ending
        QByteArray ending; // "\r\n", "\n", "\r" or empty on the last line
        Kind kind = Kind::Other;
        QString section;   // the section this line belongs to (header: its own)
        QString key;
        QString value;
        qsizetype value_start = 0; // byte offset of the value in text
        qsizetype value_end = 0;
    };
    static Line classify(QByteArray text, QByteArray ending, const QString& current_section, bool first_line);
    qsizetype last_line_of_section(const QString& section) const;

    std::vector<Line> lines_;
    QByteArray newline_;
};

} // namespace taviro
