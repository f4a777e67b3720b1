#include "roster_document.h"

#include "common/text_codec.h"
#include "common/text_encoding.h"
#include "common/code_page_conversion.h"
#include "catalogue/roster_reorder.h"

#include <algorithm>

namespace taviro {

namespace {

constexpr char BOM[] = "\xEF\xBB\xBF";

struct Span {
    qsizetype begin = 0; // trimmed field text
    qsizetype end = 0;
    qsizetype comma = -1; // the comma before the field (-1 for field 1)
};

bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c.isSpace(); }

bool has_high_bytes(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The section a header line opens, or -1 for any other section.
int section_of_header(const QString& trimmed)
{
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return -1;
    const QString name = trimmed.mid(1, close - 1).trimmed();
    if (name.compare(QLatin1String("Characters"), Qt::CaseInsensitive) == 0)
        return 0;
    if (name.compare(QLatin1String("ExtraStages"), Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

// "key=value" with key `key` (any letter case): where the value begins, else -1.
qsizetype parameter_value_at(const QString& text, const Span& s, QLatin1String key)
{
    const qsizetype eq = text.indexOf(u'=', s.begin);
    if (eq < 0 || eq >= s.end)
        return -1;
    if (QStringView(text).mid(s.begin, eq - s.begin).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return -1;
    qsizetype v = eq + 1;
    while (v < s.end && is_blank(text[v]))
        ++v;
    return v;
}

bool is_parameter(const QString& text, const Span& s)
{
    const qsizetype eq = text.indexOf(u'=', s.begin);
    return eq >= 0 && eq < s.end;
}

} // namespace

struct RosterDocument::Fields {
    std::vector<Span> spans; // field 1 first
};

RosterDocument::RosterDocument(QObject* parent)
    : QObject(parent)
{
    clear();
}

void RosterDocument::clear()
{
    lines_.clear();
    original_.clear();
    bom_ = false;
    code_page_ = system_code_page();
    if (code_page_.isEmpty())
        code_page_ = QString::fromLatin1(UTF8_NAME);
    detected_ = code_page_;
    newline_ = QByteArray(NEWLINE);
    const bool was_modified = modified_;
    modified_ = false;
    index();
    if (was_modified)
        emit modified_changed(false);
    emit changed();
}

void RosterDocument::load(const QByteArray& bytes, const QString& code_page)
{
    clear();
    original_ = bytes;
    bom_ = bytes.startsWith(BOM);
    const QByteArray body = bom_ ? bytes.mid(3) : bytes;
    // An ASCII file keeps the default: the system's code page where the
    // engine reads files in it, else UTF-8.
    if (has_high_bytes(body))
        detected_ = guess_encoding(body).code_page;
    code_page_ = code_page.isEmpty() ? detected_ : code_page;
    newline_.clear();
    const qsizetype n = body.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype i = start;
        while (i < n && body[i] != '\n' && body[i] != '\r')
            ++i;
        const qsizetype len = i == n ? 0 : (body[i] == '\r' && i + 1 < n && body[i + 1] == '\n') ? 2 : 1;
        Line line;
        line.bytes = body.mid(start, i - start);
        line.ending = body.mid(i, len);
        line.text = decode_with(line.bytes, code_page_);
        if (newline_.isEmpty() && len > 0)
            newline_ = line.ending;
        lines_.push_back(std::move(line));
        start = i + len;
    }
    if (newline_.isEmpty())
        newline_ = QByteArray(NEWLINE);
    index();
    emit changed();
}

void RosterDocument::take_loaded(RosterDocument& loaded)
{
    const bool was_modified = modified_;
    std::swap(lines_, loaded.lines_);
    std::swap(original_, loaded.original_);
    std::swap(code_page_, loaded.code_page_);
    std::swap(detected_, loaded.detected_);
    std::swap(bom_, loaded.bom_);
    std::swap(newline_, loaded.newline_);
    std::swap(modified_, loaded.modified_);
    std::swap(entries_, loaded.entries_);
    std::swap(header_, loaded.header_);
    if (was_modified != modified_)
        emit modified_changed(modified_);
    emit changed();
}

QByteArray RosterDocument::to_bytes() const
{
    if (!modified_)
        return original_;
    QByteArray out = bom_ ? QByteArray(BOM) : QByteArray();
    out.reserve(original_.size() + 256);
    for (const Line& line : lines_) {
        if (line.edited)
            out += encode_with(line.text, code_page_).value_or(line.text.toUtf8());
        else
            out += line.bytes;
        out += line.ending;
    }
    return out;
}

void RosterDocument::set_code_page(const QString& code_page)
{
    code_page_ = code_page.isEmpty() ? detected_ : code_page;
    for (Line& line : lines_)
        if (!line.edited)
            line.text = decode_with(line.bytes, code_page_);
    index();
    emit changed();
}

void RosterDocument::mark_saved()
{
    original_ = to_bytes();
    for (Line& line : lines_) {
        if (line.edited) {
            line.bytes = encode_with(line.text, code_page_).value_or(line.text.toUtf8());
            line.edited = false;
        }
    }
    if (modified_) {
        modified_ = false;
        emit modified_changed(false);
    }
}

void RosterDocument::index()
{
    entries_[0].clear();
    entries_[1].clear();
    header_[0] = header_[1] = -1;
    int current = -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const QString& text = lines_[i].text;
        qsizetype p = 0;
        while (p < text.size() && is_blank(text[p]))
            ++p;
        if (p == text.size() || text[p] == u';')
            continue;
        if (text[p] == u'[') {
            current = section_of_header(text.mid(p).trimmed());
            // Only the first section of each name is the roster's.
            if (current >= 0 && header_[current] >= 0)
                current = -1;
            if (current >= 0)
                header_[current] = static_cast<long long>(i);
            continue;
        }
        if (current >= 0)
            entries_[current].push_back(i);
    }
}

RosterDocument::Fields RosterDocument::fields(const QString& text) const
{
    Fields f;
    qsizetype end = text.indexOf(u';');
    if (end < 0)
        end = text.size();
    qsizetype start = 0;
    qsizetype comma = -1;
    while (true) {
        qsizetype stop = text.indexOf(u',', start);
        if (stop < 0 || stop > end)
            stop = end;
        Span s;
        s.comma = comma;
        s.begin = start;
        s.end = stop;
        while (s.begin < s.end && is_blank(text[s.begin]))
            ++s.begin;
        while (s.end > s.begin && is_blank(text[s.end - 1]))
            --s.end;
        f.spans.push_back(s);
        if (stop >= end)
            break;
        comma = stop;
        start = stop + 1;
    }
    return f;
}

int RosterDocument::count(RosterSection section) const
{
    return static_cast<int>(entries_[int(section)].size());
}

const RosterDocument::Line& RosterDocument::entry_line(RosterSection section, int entry) const
{
    return lines_[entries_[int(section)][size_t(entry)]];
}

QString RosterDocument::line_text(RosterSection section, int entry) const
{
    return entry_line(section, entry).text;
}

QString RosterDocument::path(RosterSection section, int entry) const
{
    const QString& text = entry_line(section, entry).text;
    const Span s = fields(text).spans.front();
    return text.mid(s.begin, s.end - s.begin);
}

QString RosterDocument::stage(int entry) const
{
    const QString& text = entry_line(RosterSection::Characters, entry).text;
    const Fields f = fields(text);
    if (f.spans.size() < 2 || is_parameter(text, f.spans[1]) || f.spans[1].begin == f.spans[1].end)
        return QStringLiteral("random");
    return text.mid(f.spans[1].begin, f.spans[1].end - f.spans[1].begin);
}

QString RosterDocument::order(int entry) const
{
    const QString& text = entry_line(RosterSection::Characters, entry).text;
    const Fields f = fields(text);
    for (size_t k = 1; k < f.spans.size(); ++k) {
        const qsizetype v = parameter_value_at(text, f.spans[k], QLatin1String("order"));
        if (v >= 0)
            return text.mid(v, f.spans[k].end - v);
    }
    return QStringLiteral("1");
}

void RosterDocument::touch()
{
    const bool was = modified_;
    modified_ = true;
    if (!was)
        emit modified_changed(true);
    emit changed();
}

void RosterDocument::set_line_text(size_t line, const QString& text)
{
    Line& l = lines_[line];
    if (l.text == text)
        return;
    l.text = text;
    l.edited = true;
}

void RosterDocument::remove(RosterSection section, std::vector<int> entries)
{
    const auto& list = entries_[int(section)];
    std::vector<size_t> lines;
    for (int e : entries)
        if (e >= 0 && size_t(e) < list.size())
            lines.push_back(list[size_t(e)]);
    if (lines.empty())
        return;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::vector<Line> kept;
    kept.reserve(lines_.size() - lines.size());
    size_t k = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (k < lines.size() && lines[k] == i) {
            ++k;
            continue;
        }
        kept.push_back(std::move(lines_[i]));
    }
    lines_ = std::move(kept);
    keep_breaks_apart();
    index();
    touch();
}

void RosterDocument::reorder(RosterSection section, const std::vector<int>& order)
{
    const std::vector<size_t>& list = entries_[int(section)];
    const size_t n = list.size();
    if (!is_permutation_of(order, int(n)) || is_identity(order))
        return;
    const auto is_comment = [](const Line& line) { return line.text.trimmed().startsWith(u';'); };
    // Each entry with the comment lines directly above it (not above the
    // previous entry or the header).
    struct Unit {
        size_t first;
        size_t last;
    };
    std::vector<Unit> units(n);
    size_t lower = size_t(header_[int(section)] + 1);
    for (size_t i = 0; i < n; ++i) {
        size_t first = list[i];
        while (first > lower && is_comment(lines_[first - 1]))
            --first;
        units[i] = {first, list[i]};
        lower = list[i] + 1;
    }
    const bool ends_without_break = !lines_.empty() && lines_.back().ending.isEmpty();
    std::vector<Line> out;
    out.reserve(lines_.size());
    size_t k = 0;
    for (size_t i = 0; i < lines_.size();) {
        if (k < n && i == units[k].first) {
            const Unit& moved = units[size_t(order[k])];
            for (size_t j = moved.first; j <= moved.last; ++j)
                out.push_back(lines_[j]);
            i = units[k].last + 1;
            ++k;
        } else {
            out.push_back(lines_[i++]);
        }
    }
    // The file's last line may have had no line break: a line moved away
    // from the end gets one, and the new last line ends as the file did.
    for (size_t j = 0; j + 1 < out.size(); ++j)
        if (out[j].ending.isEmpty())
            out[j].ending = newline_;
    if (!out.empty())
        out.back().ending = ends_without_break ? QByteArray() : (out.back().ending.isEmpty() ? newline_ : out.back().ending);
    lines_ = std::move(out);
    keep_breaks_apart();
    index();
    touch();
}

void RosterDocument::set_character(int entry, const QString& new_stage, const QString& new_order)
{
    // A line break would split the entry in two.
    const auto one_line = [](QString t) {
        return t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const QString stage = one_line(new_stage);
    const QString order = one_line(new_order);
    const auto& list = entries_[0];
    if (entry < 0 || size_t(entry) >= list.size())
        return;
    const size_t line = list[size_t(entry)];
    QString text = lines_[line].text;
    if (order != this->order(entry)) {
        const Fields f = fields(text);
        bool done = false;
        for (size_t k = 1; k < f.spans.size() && !done; ++k) {
            const qsizetype v = parameter_value_at(text, f.spans[k], QLatin1String("order"));
            if (v < 0)
                continue;
            if (order.isEmpty())
                text.remove(f.spans[k].comma, f.spans[k].end - f.spans[k].comma);
            else
                text.replace(v, f.spans[k].end - v, order);
            done = true;
        }
        if (!done && !order.isEmpty()) {
            const qsizetype at = f.spans.back().end;
            const QString stage_field = f.spans.size() == 1 ? QStringLiteral(", random") : QString();
            text.insert(at, stage_field + QStringLiteral(", order=") + order);
        }
    }
    if (stage != this->stage(entry)) {
        const Fields f = fields(text);
        if (f.spans.size() >= 2 && !is_parameter(text, f.spans[1])) {
            const Span& s = f.spans[1];
            const bool tight = s.begin == s.end && s.begin > 0 && text[s.begin - 1] == u',';
            text.replace(s.begin, s.end - s.begin, (tight && !stage.isEmpty() ? QStringLiteral(" ") : QString()) + stage);
        } else if (!stage.isEmpty()) {
            text.insert(f.spans.front().end, QStringLiteral(", ") + stage);
        }
    }
    if (text == lines_[line].text)
        return;
    set_line_text(line, text);
    touch();
}

void RosterDocument::insert_lines(size_t at, std::vector<Line> lines)
{
    if (lines.empty())
        return;
    // The line before gets a line break if it ended the file without one;
    // the new last line then ends without one, as the file did.
    if (at > 0 && lines_[at - 1].ending.isEmpty()) {
        lines_[at - 1].ending = newline_;
        if (at == lines_.size())
            lines.back().ending.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    keep_breaks_apart();
}

void RosterDocument::keep_breaks_apart()
{
    // A file never holds an empty line ending in LF right after a bare CR
    // (the two read as one CRLF). When removing, moving or adding lines puts
    // them side by side, the empty line ends as its neighbour does, so that
    // it is still there when the file is read again; it gets its own ending
    // back once it no longer stands there.
    for (size_t j = 0; j < lines_.size(); ++j) {
        Line& l = lines_[j];
        const bool after_cr = j > 0 && lines_[j - 1].ending == "\r";
        if (!l.own_ending.isEmpty() && !after_cr) {
            l.ending = l.own_ending;
            l.own_ending.clear();
        } else if (after_cr && l.bytes.isEmpty() && l.text.isEmpty() && l.ending.startsWith('\n')) {
            l.own_ending = l.ending;
            l.ending = "\r";
        }
    }
}

void RosterDocument::ensure_section(RosterSection section)
{
    if (header_[int(section)] >= 0)
        return;
    // A missing section goes to the end of the file, after an empty line.
    const auto make = [this](const QString& t) {
        Line l;
        l.text = t;
        l.edited = true;
        l.ending = newline_;
        return l;
    };
    std::vector<Line> added;
    if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
        added.push_back(make(QString()));
    added.push_back(make(section == RosterSection::Characters ? QStringLiteral("[Characters]") : QStringLiteral("[ExtraStages]")));
    insert_lines(lines_.size(), std::move(added));
    lines_.back().ending = newline_;
    index();
    touch();
}

void RosterDocument::append(RosterSection section, const QString& path, const QString& stage, const QString& order)
{
    append(section, std::vector<NewEntry>{{path, stage, order}});
}

void RosterDocument::append(RosterSection section, const std::vector<NewEntry>& entries)
{
    if (entries.empty())
        return;
    const auto make = [this](const QString& t) {
        Line l;
        l.text = t;
        l.edited = true;
        l.ending = newline_;
        return l;
    };
    ensure_section(section);
    const int s = int(section);
    std::vector<Line> added;
    added.reserve(entries.size());
    for (const NewEntry& e : entries) {
        QString text = e.path;
        if (section == RosterSection::Characters && (!e.stage.isEmpty() || !e.order.isEmpty()))
            text += QStringLiteral(", ") + (e.stage.isEmpty() ? QStringLiteral("random") : e.stage);
        if (section == RosterSection::Characters && !e.order.isEmpty())
            text += QStringLiteral(", order=") + e.order;
        // A line break would split the entry in two.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A line that reads as a header, a comment or nothing would not be an
        // entry; the engine reads "./x" as "x".
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'[') || trimmed.startsWith(u';'))
            text.prepend(QStringLiteral("./"));
        added.push_back(make(text));
    }
    const size_t at = !entries_[s].empty() ? entries_[s].back() + 1 : size_t(header_[s]) + 1;
    insert_lines(at, std::move(added));
    index();
    touch();
}

QStringList RosterDocument::unencodable_lines() const
{
    QStringList out;
    for (const Line& line : lines_)
        if (line.edited && !encode_with(line.text, code_page_))
            out << line.text;
    return out;
}

} // namespace taviro
