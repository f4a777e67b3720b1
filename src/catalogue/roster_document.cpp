#include "roster_document.h"

#include "common/text_codec.h"
#include "common/text_encoding.h"
#include "common/code_page_conversion.h"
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
    // One line per break, a CR LF pair being one.
    lines_.reserve(size_t(text.count('\n') + text.count('\r') - text.count(QByteArrayView("\r\n"))) + 1);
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
    const FieldSpan f = line.first_field();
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
