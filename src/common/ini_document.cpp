/*
 * Splits bytes into lines, classifies each one and answers lookups from the decoded fields, while
 * the raw bytes remain what is written back. parse passes each line to classify together with the
 * section in force, and to_bytes joins text and ending again. set edits the raw text at the stored
 * value offsets. It must keep fields and offsets in step with that text, since lookups read only
 * the fields and a later set cuts at the offsets.
 */
#include "ini_document.h"

#include "text_codec.h"

#include <QSet>

namespace taviro {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

qsizetype skip_blanks(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && is_blank(s[i]))
        ++i;
    return i;
}

// `begin` stops the scan, so an all-blank range comes out empty instead of ending before its
// start.
qsizetype trim_end(const QByteArray& s, qsizetype end, qsizetype begin)
{
    while (end > begin && is_blank(s[end - 1]))
        --end;
    return end;
}

} // namespace

IniDocument::IniDocument()
    : newline_(NEWLINE)
{
}

// A line stays Other unless a closed header or an "=" is found. For "a = b " with its trailing
// blank, the key is "a", value_start is 4 and value_end is 5, so the blank lies outside the value.
IniDocument::Line IniDocument::classify(QByteArray text, QByteArray ending, const QString& current_section, bool first_line)
{
    Line line;
    line.text = std::move(text);
    line.ending = std::move(ending);
    line.section = current_section;
    const QByteArray& s = line.text;
    qsizetype i = 0;
    // The mark is skipped only for the scan and stays in `text`: a header or key right behind it
    // is recognised, and to_bytes still writes it.
    if (first_line && s.startsWith("\xEF\xBB\xBF"))
        i = 3;
    i = skip_blanks(s, i);
    if (i >= s.size() || s[i] == ';' || s[i] == '#')
        return line;
    // A line that opens with "[" is never an entry: "[a=b" without "]" stays Other and leaves the
    // current section unchanged. Text after the first "]" is kept but not interpreted.
    if (s[i] == '[') {
        const qsizetype close = s.indexOf(']', i + 1);
        if (close > i) {
            line.kind = Kind::Section;
            line.section = decode_utf8_lossy(s.mid(i + 1, close - i - 1), false).trimmed();
        }
        return line;
    }
    const qsizetype eq = s.indexOf('=', i);
    if (eq < 0)
        return line;
    line.kind = Kind::Entry;
    line.key = decode_utf8_lossy(s.mid(i, trim_end(s, eq, i) - i), false);
    line.value_start = skip_blanks(s, eq + 1);
    line.value_end = trim_end(s, s.size(), line.value_start);
    line.value = decode_utf8_lossy(s.mid(line.value_start, line.value_end - line.value_start), false);
    return line;
}

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    bool newline_seen = false;
    QString section;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && bytes[i] != '\n' && bytes[i] != '\r')
            ++i;
        QByteArray ending;
        if (i < n) {
            // Only CR directly followed by LF makes a two-byte ending; any other CR ends a line by
            // itself.
            ending = (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? QByteArray("\r\n") : QByteArray(1, bytes[i]);
            if (!newline_seen) {
                doc.newline_ = ending;
                newline_seen = true;
            }
        }
        Line line = classify(bytes.mid(start, i - start), ending, section, doc.lines_.empty());
        if (line.kind == Kind::Section)
            section = line.section;
        doc.lines_.push_back(std::move(line));
        // On a last line without an ending, start becomes n and the loop stops. Bytes that do end
        // in a line break yield no extra empty line.
        start = i + ending.size();
    }
    return doc;
}

QByteArray IniDocument::to_bytes() const
{
    QByteArray out;
    qsizetype size = 0;
    for (const Line& l : lines_)
        size += l.text.size() + l.ending.size();
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += l.ending;
    }
    return out;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    std::optional<QString> found;
    // No return at the first match, because a later occurrence overrides it.
    for (const Line& l : lines_)
        if (l.kind == Kind::Entry && l.section == section && l.key == key)
            found = l.value;
    return found;
}

bool IniDocument::has_section(const QString& section) const
{
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && l.section == section)
            return true;
    return false;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    QSet<QString> seen;
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section && !seen.contains(l.section)) {
            seen.insert(l.section);
            out << l.section;
        }
    }
    return out;
}

std::vector<std::pair<QString, QString>> IniDocument::entries(const QString& section) const
{
    std::vector<std::pair<QString, QString>> out;
    QHash<QString, size_t> index;
    qsizetype count = 0;
    for (const Line& l : lines_)
        count += l.kind == Kind::Entry && l.section == section;
    out.reserve(size_t(count));
    index.reserve(count);
    for (const Line& l : lines_) {
        if (l.kind != Kind::Entry || l.section != section)
            continue;
        auto it = index.find(l.key);
        if (it == index.end()) {
            // The index holds each key's place in `out`, so a repeat overwrites in place: a=1,
            // b=2, a=3 gives (a, 3), (b, 2).
            index.insert(l.key, out.size());
            out.emplace_back(l.key, l.value);
        } else {
            out[*it].second = l.value;
        }
    }
    return out;
}

qsizetype IniDocument::last_line_of_section(const QString& section) const
{
    // The last non-blank line that belongs to the section's last occurrence.
    qsizetype last = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        const Line& l = lines_[i];
        if (l.section != section)
            continue;
        // Comments and other non-blank text count, blank lines do not, so a new key goes above the
        // empty lines that close a section.
        if (l.kind != Kind::Other || !l.text.trimmed().isEmpty())
            last = i;
    }
    return last;
}

void IniDocument::ensure_section(const QString& section)
{
    // The section named "" has no header that could be written.
    if (section.isEmpty() || has_section(section))
        return;
    // Without this the header would be glued to the last line, as in "k=v[new]".
    if (!lines_.empty() && lines_.back().ending.isEmpty())
        lines_.back().ending = newline_;
    lines_.push_back(classify("[" + section.toUtf8() + "]", newline_, section, lines_.empty()));
    // This line belongs to the new section but is blank, so last_line_of_section still returns the
    // header and the first key lands between the two.
    lines_.push_back(classify(QByteArray(), newline_, section, false));
}

void IniDocument::set(const QString& section, const QString& key, const QString& value)
{
    const QByteArray v = value.toUtf8();
    bool updated = false;
    for (Line& l : lines_) {
        if (l.kind != Kind::Entry || l.section != section || l.key != key)
            continue;
        // Both offsets refer to the text before the edit. Setting "xy" in "a = b " (value from 4
        // to 5) gives "a = xy ", trailing blank kept, and value_end becomes 6.
        l.text = l.text.left(l.value_start) + v + l.text.mid(l.value_end);
        // An empty value leaves only blanks after "=": they now stand before
        // the value, as when the line is read again, so the next set puts
        // its value where one that read the file would.
        if (v.isEmpty())
            l.value_start = skip_blanks(l.text, l.value_start);
        // Offsets count UTF-8 bytes, so the size comes from `v` and not from `value`.
        l.value_end = l.value_start + v.size();
        l.value = value;
        updated = true;
    }
    if (updated)
        return;
    ensure_section(section);
    // Looked up after ensure_section, which may have appended the header that the new key has to
    // follow.
    qsizetype after = last_line_of_section(section);
    Line entry = classify(key.toUtf8() + " = " + v, newline_, section, lines_.empty());
    // classify trims; keep the verbatim value and key as given.
    entry.kind = Kind::Entry;
    entry.key = key;
    entry.value = value;
    // The 3 is the length of " = ": for the key "ab" the value starts at 5.
    entry.value_start = key.toUtf8().size() + 3;
    entry.value_end = entry.value_start + v.size();
    if (after < 0) {
        if (!lines_.empty() && lines_.back().ending.isEmpty())
            lines_.back().ending = newline_;
        lines_.push_back(std::move(entry));
        return;
    }
    if (lines_[after].ending.isEmpty())
        lines_[after].ending = newline_;
    // A bare CR right before an empty line that ends in LF would read as one
    // CR LF, and that empty line would be gone: the new line then ends as
    // that empty line does.
    const auto next = lines_.begin() + after + 1;
    if (entry.ending == "\r" && next != lines_.end() && next->text.isEmpty() && next->ending.startsWith('\n'))
        entry.ending = next->ending;
    lines_.insert(next, std::move(entry));
}

} // namespace taviro
