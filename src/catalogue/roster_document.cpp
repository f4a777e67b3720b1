#include "roster_document.h"

#include "common/text_codec.h"
#include "common/text_encoding.h"
#include "common/code_page_conversion.h"
#include "catalogue/roster_reorder.h"
#include "i18n/translations.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace taviro {

namespace {

constexpr char BOM[] = "\xEF\xBB\xBF";
const QString UTF16LE = QStringLiteral("UTF-16LE");
const QString UTF16BE = QStringLiteral("UTF-16BE");

bool has_high_bytes(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Where the line's first non-blank byte stands (its size when none). Lines
// are told apart by their bytes, as the engine does, so the code page a
// roster is shown in never changes which lines are entries.
qsizetype first_non_blank(const QByteArray& bytes)
{
    qsizetype p = 0;
    while (p < bytes.size() && is_blank_byte(bytes[p]))
        ++p;
    return p;
}

// The section a header line (from its "[") opens, or -1 for any other section.
int section_of_header(QByteArrayView header)
{
    const qsizetype close = header.indexOf(']');
    if (close < 0)
        return -1;
    const QByteArrayView name = header.sliced(1, close - 1).trimmed();
    if (name.compare("Characters", Qt::CaseInsensitive) == 0)
        return 0;
    if (name.compare("ExtraStages", Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

QByteArray to_utf16(const QString& text, bool little_endian)
{
    QStringEncoder encoder(little_endian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

// The text of a UTF-16 body (after its mark), when it reads back to the very
// same bytes; nothing otherwise (odd length, unpaired surrogates).
std::optional<QByteArray> utf16_as_utf8(const QByteArray& body, bool little_endian)
{
    if (body.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(little_endian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    // A roster has lines: without a line break, bytes that merely begin like
    // the mark are no UTF-16.
    if (decoder.hasError() || (!text.contains(u'\n') && !text.contains(u'\r')))
        return std::nullopt;
    QByteArray utf8 = text.toUtf8();
    if (to_utf16(QString::fromUtf8(utf8), little_endian) != body)
        return std::nullopt;
    return utf8;
}

} // namespace

QString roster_field_refusal(RosterField field, const QString& value)
{
    if (!value.contains(u',') && !value.contains(u';'))
        return {};
    const QString name = t(field == RosterField::Stage ? QStringLiteral("stage") : QStringLiteral("order"));
    return t(QStringLiteral("roster_field_separator"), {{QStringLiteral("field"), name}, {QStringLiteral("text"), value}});
}

RosterDocument::RosterDocument(QObject* parent)
    : QObject(parent)
{
    clear();
}

void RosterDocument::clear()
{
    lines_.clear();
    original_.clear();
    prefix_.clear();
    storage_ = Storage::Bytes;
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

QString RosterDocument::line_code_page() const
{
    return storage_ == Storage::Bytes ? code_page_ : QString::fromLatin1(UTF8_NAME);
}

void RosterDocument::load(const QByteArray& bytes, const QString& code_page, const QString& detected)
{
    clear();
    original_ = bytes;
    QByteArray body;
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        if (auto utf8 = utf16_as_utf8(bytes.mid(2), le)) {
            storage_ = le ? Storage::Utf16LE : Storage::Utf16BE;
            prefix_ = bytes.left(2);
            body = std::move(*utf8);
        }
    }
    if (storage_ == Storage::Bytes) {
        // A mark written twice (an editor adding one to a file that had one)
        // is read as one and written back as it was.
        qsizetype skip = 0;
        while (bytes.mid(skip, 3) == BOM)
            skip += 3;
        prefix_ = bytes.left(skip);
        body = bytes.mid(skip);
    }
    if (storage_ != Storage::Bytes) {
        detected_ = code_page_ = storage_ == Storage::Utf16LE ? UTF16LE : UTF16BE;
    } else {
        // An ASCII file keeps the default: the system's code page where the
        // engine reads files in it, else UTF-8.
        if (!detected.isEmpty())
            detected_ = detected;
        else if (has_high_bytes(body))
            detected_ = guess_encoding(body).code_page;
        code_page_ = code_page.isEmpty() ? detected_ : code_page;
    }
    newline_.clear();
    const qsizetype n = body.size();
    // Each line would otherwise copy its ending; the three kinds are shared.
    static const QByteArray CRLF("\r\n"), LF("\n"), CR("\r");
    const QByteArray& text = body; // read only: no copy of a shared buffer
    lines_.reserve(size_t(text.count('\n') + text.count('\r')) + 1);
    for (qsizetype start = 0; start < n;) {
        qsizetype i = start;
        while (i < n && text[i] != '\n' && text[i] != '\r')
            ++i;
        const qsizetype len = i == n ? 0 : (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        Line line;
        line.bytes = text.mid(start, i - start);
        line.ending = len == 0 ? QByteArray() : len == 2 ? CRLF : text[i] == '\n' ? LF : CR;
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
    std::swap(prefix_, loaded.prefix_);
    std::swap(storage_, loaded.storage_);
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
    const QString cp = line_code_page();
    QByteArray out = storage_ == Storage::Bytes ? prefix_ : QByteArray();
    out.reserve(original_.size() + 256);
    for (const Line& line : lines_) {
        // Save refuses first (unencodable_lines); the UTF-8 form is only
        // what a caller that did not ask gets.
        out += line.encoded(cp).value_or(line.bytes);
        out += line.ending;
    }
    if (storage_ != Storage::Bytes)
        return prefix_ + to_utf16(QString::fromUtf8(out), storage_ == Storage::Utf16LE);
    return out;
}

QString RosterDocument::code_page_refusal(const QString& code_page) const
{
    const QString target = code_page.isEmpty() ? detected_ : code_page;
    if (storage_ != Storage::Bytes) {
        if (target == code_page_)
            return {};
        return t(QStringLiteral("roster_code_page_fixed"), {{QStringLiteral("code_page"), code_page_}});
    }
    if (code_page.isEmpty())
        return {}; // the detector's own answer
    // One conversion of all read bytes instead of one per line: each piece
    // (a line, or what stands between its typed pieces) followed by a line
    // break. No character of a supported code page holds a line-break byte,
    // so the whole reads back the same exactly when every piece does; only a
    // refusal goes on to find the line to name.
    QByteArray read;
    read.reserve(original_.size() + qsizetype(lines_.size()) * 2);
    for (const Line& line : lines_) {
        qsizetype at = 0;
        for (const RosterLine::Typed& typed : line.typed) {
            read.append(line.bytes.constData() + at, typed.begin - at).append('\n');
            at = typed.end;
        }
        read.append(line.bytes.constData() + at, line.bytes.size() - at).append('\n');
    }
    if (round_trips_in(read, target))
        return {};
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].read_bytes_round_trip(target))
            return t(QStringLiteral("roster_code_page_refused"), {{QStringLiteral("code_page"), target},
                                                                  {QStringLiteral("line"), QString::number(i + 1)},
                                                                  {QStringLiteral("text"), lines_[i].text(line_code_page()).trimmed()}});
    }
    return {};
}

bool RosterDocument::set_code_page(const QString& code_page, QString* reason)
{
    if (const QString why = code_page_refusal(code_page); !why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    if (storage_ != Storage::Bytes)
        return true;
    code_page_ = code_page.isEmpty() ? detected_ : code_page;
    index();
    emit changed();
    return true;
}

void RosterDocument::mark_saved()
{
    original_ = to_bytes();
    const QString cp = line_code_page();
    for (Line& line : lines_) {
        if (line.edited()) {
            line.bytes = line.encoded(cp).value_or(line.bytes);
            line.typed.clear();
            line.added = false;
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
        const QByteArray& bytes = lines_[i].bytes;
        const qsizetype p = first_non_blank(bytes);
        if (p == bytes.size() || bytes[p] == ';')
            continue;
        if (bytes[p] == '[') {
            current = section_of_header(QByteArrayView(bytes).sliced(p));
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
    return entry_line(section, entry).text(line_code_page());
}

QString RosterDocument::path(RosterSection section, int entry) const
{
    const Line& line = entry_line(section, entry);
    const FieldSpan f = line.fields().front();
    return line.decode(f.begin, f.end, line_code_page()).trimmed();
}

QString RosterDocument::stage(int entry) const
{
    const Line& line = entry_line(RosterSection::Characters, entry);
    const std::vector<FieldSpan> f = line.fields();
    if (f.size() < 2 || line.is_parameter(f[1]) || f[1].begin == f[1].end)
        return QStringLiteral("random");
    return line.decode(f[1].begin, f[1].end, line_code_page()).trimmed();
}

QString RosterDocument::order(int entry) const
{
    const Line& line = entry_line(RosterSection::Characters, entry);
    const std::vector<FieldSpan> f = line.fields();
    for (size_t k = 1; k < f.size(); ++k) {
        const qsizetype v = line.parameter_value_at(f[k], "order");
        if (v >= 0)
            return line.decode(v, f[k].end, line_code_page()).trimmed();
    }
    return QStringLiteral("1");
}

bool RosterDocument::has_own_parameters(int entry) const
{
    const Line& line = entry_line(RosterSection::Characters, entry);
    const std::vector<FieldSpan> f = line.fields();
    for (size_t k = 1; k < f.size(); ++k) {
        if (f[k].begin == f[k].end || line.parameter_value_at(f[k], "order") >= 0)
            continue;
        if (k == 1 && !line.is_parameter(f[k])
            && line.decode(f[k].begin, f[k].end, line_code_page()).trimmed().compare(QLatin1String("random"), Qt::CaseInsensitive) == 0)
            continue;
        return true;
    }
    return false;
}

void RosterDocument::touch()
{
    const bool was = modified_;
    modified_ = true;
    if (!was)
        emit modified_changed(true);
    emit changed();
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
    const auto is_comment = [](const Line& line) {
        const qsizetype p = first_non_blank(line.bytes);
        return p < line.bytes.size() && line.bytes[p] == ';';
    };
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

QString RosterDocument::character_edit_refusal(const QString& stage, const QString& order) const
{
    for (const auto& [field, value] : {std::pair{RosterField::Stage, stage}, std::pair{RosterField::Order, order}})
        if (QString why = roster_field_refusal(field, value); !why.isEmpty())
            return why;
    const QString cp = line_code_page();
    for (const QString& value : {stage, order})
        if (!encode_exactly(value, cp))
            return t(QStringLiteral("roster_field_unencodable"), {{QStringLiteral("code_page"), code_page_}, {QStringLiteral("text"), value}});
    return {};
}

bool RosterDocument::set_character(int entry, const QString& new_stage, const QString& new_order, QString* reason)
{
    // A line break would split the entry in two.
    const auto one_line = [](QString t) {
        return t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    };
    const QString stage = one_line(new_stage);
    const QString order = one_line(new_order);
    const auto& list = entries_[0];
    if (entry < 0 || size_t(entry) >= list.size())
        return false;
    const bool stage_changes = stage != this->stage(entry);
    const bool order_changes = order != this->order(entry);
    if (!stage_changes && !order_changes)
        return true;
    if (const QString why = character_edit_refusal(stage_changes ? stage : QString(), order_changes ? order : QString());
        !why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    Line& line = lines_[list[size_t(entry)]];
    const QByteArray before = line.bytes;
    if (order_changes) {
        const std::vector<FieldSpan> f = line.fields();
        bool done = false;
        if (order.isEmpty()) {
            // Every order parameter goes (from the last, so the spans before
            // it stay right): a later one would otherwise become the order.
            for (size_t k = f.size(); k-- > 2;)
                if (line.parameter_value_at(f[k], "order") >= 0)
                    line.splice(f[k].comma, f[k].end - f[k].comma, {}, {});
            // One in the stage's place leaves "random" there when removing it
            // would move the next field into that place.
            const std::vector<FieldSpan> g = line.fields();
            if (g.size() >= 2 && line.parameter_value_at(g[1], "order") >= 0) {
                if (g.size() > 2 && g[2].begin != g[2].end && !line.is_parameter(g[2]))
                    line.splice(g[1].begin, g[1].end - g[1].begin, "random", {});
                else
                    line.splice(g[1].comma, g[1].end - g[1].comma, {}, {});
            }
            done = true;
        }
        for (size_t k = 1; k < f.size() && !done; ++k) {
            const qsizetype v = line.parameter_value_at(f[k], "order");
            if (v < 0)
                continue;
            line.splice(v, f[k].end - v, {}, order);
            done = true;
        }
        if (!done && !order.isEmpty()) {
            const QByteArray stage_field = f.size() == 1 ? QByteArray(", random") : QByteArray();
            line.splice(f.back().end, 0, stage_field + ", order=", order);
        }
    }
    if (stage_changes) {
        const std::vector<FieldSpan> f = line.fields();
        if (f.size() >= 2 && !line.is_parameter(f[1])) {
            const FieldSpan& s = f[1];
            const bool tight = s.begin == s.end && s.begin > 0 && line.bytes[s.begin - 1] == ',';
            line.splice(s.begin, s.end - s.begin, tight && !stage.isEmpty() ? QByteArray(" ") : QByteArray(), stage);
        } else if (!stage.isEmpty()) {
            line.splice(f.front().end, 0, ", ", stage);
        }
    }
    if (line.bytes == before && !line.edited())
        return true;
    touch();
    return true;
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
        } else if (after_cr && l.bytes.isEmpty() && l.ending.startsWith('\n')) {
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
    const auto make = [this](const QString& t) { return Line::made(t, newline_); };
    std::vector<Line> added;
    if (!lines_.empty() && !lines_.back().text(line_code_page()).trimmed().isEmpty())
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
    const auto make = [this](const QString& t) { return Line::made(t, newline_); };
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

void RosterDocument::replace_lines(size_t at, size_t count, std::vector<RosterLine> lines)
{
    at = std::min(at, lines_.size());
    count = std::min(count, lines_.size() - at);
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(at);
    lines_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    index();
    emit changed();
}

void RosterDocument::set_modified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modified_changed(modified_);
}

QStringList RosterDocument::unencodable_lines() const
{
    QStringList out;
    const QString cp = line_code_page();
    for (const Line& line : lines_)
        if (!line.typed.empty() && !line.unencodable(cp).isEmpty())
            out << line.text(cp);
    return out;
}

} // namespace taviro
