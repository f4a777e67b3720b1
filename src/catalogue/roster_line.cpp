/*
 * Holds a roster line as raw bytes plus a sorted list of ranges, `typed`, whose bytes are UTF-8
 * whatever code page the rest is in. splice() updates the bytes and the ranges together, and
 * decoding, encoding and the round-trip check walk the ranges with a cursor, treating the gaps
 * between them as code-page bytes. That walk needs the ranges to be in order, without overlap and
 * inside `bytes`. Field spans are offsets into the current bytes, so spans taken before a splice
 * must be asked for again after it.
 */
#include "roster_line.h"

#include "common/text_codec.h"
#include "common/text_encoding.h"

#include <QStringList>

namespace taviro {

namespace {

bool is_blank_byte(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool is_utf8(const QString& code_page)
{
    return code_page.isEmpty() || code_page == QLatin1String(UTF8_NAME);
}

// Typed text back from its UTF-8 bytes, a leading U+FEFF included.
QString typed_text(const QByteArray& bytes, qsizetype b, qsizetype e)
{
    return decode_utf8_lossy(QByteArrayView(bytes).sliced(b, e - b), false);
}

} // namespace

qsizetype first_non_blank(const QByteArray& bytes)
{
    qsizetype p = 0;
    while (p < bytes.size() && is_blank_byte(bytes[p]))
        ++p;
    return p;
}

std::optional<QByteArray> encode_exactly(const QString& text, const QString& code_page)
{
    auto bytes = encode_with(text, code_page);
    // Encoding can succeed and still read back as a different character, so the result is decoded
    // and compared; UTF-8 skips that second conversion.
    if (bytes && !is_utf8(code_page) && decode_with(*bytes, code_page) != text)
        return std::nullopt;
    return bytes;
}

namespace {

// Function-level statics let LineBreak::bytes() return a reference that stays valid after the
// LineBreak itself is gone.
const QByteArray& crlf_bytes()
{
    static const QByteArray b("\r\n");
    return b;
}
const QByteArray& lf_bytes()
{
    static const QByteArray b("\n");
    return b;
}
const QByteArray& cr_bytes()
{
    static const QByteArray b("\r");
    return b;
}

} // namespace

LineBreak::LineBreak(const QByteArray& bytes)
    : kind_(bytes.isEmpty() ? Kind::None
            : bytes == "\r\n"  ? Kind::CrLf
            : bytes == "\n"     ? Kind::Lf
                               : Kind::Cr)
{
    Q_ASSERT(bytes.isEmpty() || bytes == "\r\n" || bytes == "\n" || bytes == "\r");
}

const QByteArray& LineBreak::bytes() const
{
    static const QByteArray none;
    switch (kind_) {
    case Kind::CrLf:
        return crlf_bytes();
    case Kind::Lf:
        return lf_bytes();
    case Kind::Cr:
        return cr_bytes();
    case Kind::None:
        break;
    }
    return none;
}

bool RosterLine::same_as(const RosterLine& other) const
{
    if (bytes != other.bytes || ending != other.ending || added != other.added || own_ending != other.own_ending
        || typed.size() != other.typed.size())
        return false;
    // The sizes are equal by now, so `k` is a valid index in both lists.
    for (size_t k = 0; k < typed.size(); ++k)
        if (typed[k].begin != other.typed[k].begin || typed[k].end != other.typed[k].end)
            return false;
    return true;
}

RosterLine RosterLine::made(const QString& text, const QByteArray& ending)
{
    RosterLine l;
    l.bytes = text.toUtf8();
    l.ending = ending;
    l.added = true;
    // Empty text gets no range, as ranges are never empty here; `added` alone then makes edited()
    // true.
    if (!l.bytes.isEmpty())
        l.typed.push_back({0, l.bytes.size()});
    return l;
}

// Cuts [b, e) at the typed ranges and decodes each piece by its own rule. With a typed range {4,
// 6}, decode(0, 9) reads [0, 4) in the code page, [4, 6) as UTF-8 and [6, 9) in the code page
// again.
QString RosterLine::decode(qsizetype b, qsizetype e, const QString& code_page) const
{
    const auto read_part = [&](qsizetype from, qsizetype to) {
        if (from >= to)
            return QString();
        const QByteArrayView part = QByteArrayView(bytes).sliced(from, to - from);
        return is_utf8(code_page) ? decode_utf8_lossy(part, false) : decode_with(part, code_page);
    };
    if (typed.empty())
        return read_part(b, e);
    QString out;
    qsizetype at = b;
    for (const Typed& t : typed) {
        if (t.end <= at)
            continue;
        if (t.begin >= e)
            break;
        out += read_part(at, std::min(t.begin, e));
        // Clipped on both sides, since the requested span may begin or end inside a typed range.
        const qsizetype from = std::max(t.begin, at);
        const qsizetype to = std::min(t.end, e);
        out += typed_text(bytes, from, to);
        at = to;
    }
    out += read_part(at, e);
    return out;
}

std::optional<QByteArray> RosterLine::encoded(const QString& code_page) const
{
    // Typed ranges are stored as UTF-8 already, so for that code page the line's bytes are the
    // output as they stand.
    if (typed.empty() || is_utf8(code_page))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size() + 8);
    qsizetype at = 0;
    for (const Typed& t : typed) {
        // Read bytes are copied without conversion, so even those the code page cannot decode come
        // out unchanged.
        out.append(bytes.constData() + at, t.begin - at);
        const auto piece = encode_exactly(typed_text(bytes, t.begin, t.end), code_page);
        if (!piece)
            return std::nullopt;
        out += *piece;
        at = t.end;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

QStringList RosterLine::unencodable(const QString& code_page) const
{
    QStringList out;
    if (is_utf8(code_page))
        return out;
    // Uses the same test as encoded(), but goes on after a failure so that the caller can name
    // every piece that does not fit.
    for (const Typed& t : typed) {
        const QString piece = typed_text(bytes, t.begin, t.end);
        if (!encode_exactly(piece, code_page))
            out << piece;
    }
    return out;
}

bool RosterLine::read_bytes_round_trip(const QString& code_page) const
{
    const QByteArrayView all(bytes);
    qsizetype at = 0;
    for (const Typed& t : typed) {
        // Each gap is tested apart from its neighbours, because typed UTF-8 read in the roster's
        // code page would spoil the result.
        if (!round_trips_in(all.sliced(at, t.begin - at), code_page))
            return false;
        at = t.end;
    }
    return round_trips_in(all.sliced(at), code_page);
}

// Rebuilds the ranges in old offsets, shifting what lies after the cut by `grow`. Take a typed
// range {2, 8} and a splice at 4 of length 2 with raw "," and text "ab": `grow` is 1 + 2 - 2 = 1,
// and the range becomes {2, 4}, {5, 7} for the new text and {7, 9}.
void RosterLine::splice(qsizetype at, qsizetype len, const QByteArray& raw, const QString& new_text)
{
    const QByteArray typed_bytes = new_text.toUtf8();
    const qsizetype removed_end = at + len;
    const qsizetype grow = raw.size() + typed_bytes.size() - len;
    std::vector<Typed> kept;
    kept.reserve(typed.size() + 1);
    // Without new text there is nothing to mark, so no empty range is added.
    bool placed = typed_bytes.isEmpty();
    // `raw` stays outside the range and is later read in the code page, which is why it has to be
    // ASCII.
    const Typed fresh{at + raw.size(), at + raw.size() + typed_bytes.size()};
    for (Typed t : typed) {
        if (t.end <= at) {
            kept.push_back(t); // before the splice
            continue;
        }
        if (t.begin >= removed_end) {
            // The new range goes in before the first one to its right, which keeps the list
            // sorted.
            if (!placed) {
                kept.push_back(fresh);
                placed = true;
            }
            kept.push_back({t.begin + grow, t.end + grow});
            continue;
        }
        // Overlapping typed text goes with the bytes it stood in; what is
        // left of it on either side stays typed.
        if (t.begin < at)
            kept.push_back({t.begin, at});
        if (t.end > removed_end) {
            if (!placed) {
                kept.push_back(fresh);
                placed = true;
            }
            kept.push_back({removed_end + grow, t.end + grow});
        }
    }
    if (!placed)
        kept.push_back(fresh);
    bytes.replace(at, len, raw + typed_bytes);
    typed = std::move(kept);
}

namespace {

// Where the fields end: the first ";" (a comment), else the line's end.
qsizetype fields_end(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf(';');
    return end < 0 ? bytes.size() : end;
}

// The field that begins at `start` (after the comma at `comma`), trimmed; its
// raw end is the next comma before `end`, else `end`.
FieldSpan field_from(const QByteArray& bytes, qsizetype start, qsizetype comma, qsizetype end, qsizetype* stop_out)
{
    qsizetype stop = bytes.indexOf(',', start);
    // The search runs over the whole line, so in "a;b,c" it finds the comma inside the comment and
    // is cut back to `end`.
    if (stop < 0 || stop > end)
        stop = end;
    *stop_out = stop;
    FieldSpan s;
    s.comma = comma;
    s.begin = start;
    s.end = stop;
    while (s.begin < s.end && is_blank_byte(bytes[s.begin]))
        ++s.begin;
    while (s.end > s.begin && is_blank_byte(bytes[s.end - 1]))
        --s.end;
    return s;
}

} // namespace

std::vector<FieldSpan> RosterLine::fields() const
{
    std::vector<FieldSpan> out;
    const qsizetype end = fields_end(bytes);
    // One allocation: the fields are the commas before the comment, plus one.
    out.reserve(size_t(QByteArrayView(bytes).first(end).count(',')) + 1);
    qsizetype start = 0;
    qsizetype comma = -1;
    // Runs at least once, so an empty line still yields one empty field, and "a," yields two.
    while (true) {
        qsizetype stop = end;
        out.push_back(field_from(bytes, start, comma, end, &stop));
        if (stop >= end)
            break;
        comma = stop;
        start = stop + 1;
    }
    return out;
}

FieldSpan RosterLine::first_field() const
{
    qsizetype stop = 0;
    return field_from(bytes, 0, -1, fields_end(bytes), &stop);
}

bool RosterLine::is_parameter(const FieldSpan& s) const
{
    const qsizetype eq = bytes.indexOf('=', s.begin);
    // The "=" found may belong to a later field: in "a, b=1" the first field ends at 1 and the "="
    // stands at 4.
    return eq >= 0 && eq < s.end;
}

// For "order = 3" the key is trimmed to [0, 5) and the result is 8. A key with nothing after its
// "=" gives the field's end, not -1, so an empty value differs from an absent key.
qsizetype RosterLine::parameter_value_at(const FieldSpan& s, const char* key) const
{
    const qsizetype eq = bytes.indexOf('=', s.begin);
    if (eq < 0 || eq >= s.end)
        return -1;
    qsizetype kb = s.begin;
    qsizetype ke = eq;
    while (ke > kb && is_blank_byte(bytes[ke - 1]))
        --ke;
    if (QByteArrayView(bytes).sliced(kb, ke - kb).compare(QByteArrayView(key), Qt::CaseInsensitive) != 0)
        return -1;
    qsizetype v = eq + 1;
    while (v < s.end && is_blank_byte(bytes[v]))
        ++v;
    return v;
}

} // namespace taviro
