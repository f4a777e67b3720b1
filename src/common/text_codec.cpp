/*
 * Turns bytes into text and back, and cuts text into lines and blocks. utf8_sequence_length is the
 * one judge of valid UTF-8: is_valid_utf8 stops at its first 0, while decode_utf8_lossy drops that
 * byte and tries the next. CP1252_HIGH serves both directions of Windows-1252, by index when
 * decoding and by search when encoding. Splitting works on views into the caller's text;
 * split_lines and block_lines copy them into strings at the end, so only block_line_views ties its
 * result to the life of that text.
 */
#include "text_codec.h"

#include <QStringDecoder>

#include <array>

namespace taviro {

namespace {

// Length of the valid UTF-8 sequence starting at i, or 0 when it is invalid.
int utf8_sequence_length(const unsigned char* p, qsizetype i, qsizetype n)
{
    const unsigned char c = p[i];
    if (c < 0x80)
        return 1;
    int len = 0;
    unsigned int lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // A lower second byte would be an overlong form of a character below U+0800.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        // The same for characters below U+10000; the limit after 0xF4 stops at U+10FFFF, the last
        // code point.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as invalid. This test also keeps the reads
    // below inside the buffer.
    if (i + len > n)
        return 0;
    if (p[i + 1] < lo || p[i + 1] > hi)
        return 0;
    for (int k = 2; k < len; ++k)
        if ((p[i + k] & 0xC0) != 0x80)
            return 0;
    return len;
}

// Indexed by the byte minus 0x80. No value occurs twice, so the search in encode_cp1252 finds the
// one byte that decodes to it.
constexpr std::array<char16_t, 32> CP1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Valid UTF-8 to text, keeping a byte-order mark as U+FEFF.
QString utf8_to_string(const char* data, qsizetype size)
{
    // QString::fromUtf8 would drop a leading mark; only then is a decoder needed.
    if (size < 3 || static_cast<unsigned char>(data[0]) != 0xEF)
        return QString::fromUtf8(data, size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

} // namespace

QString decode_utf8_lossy(QByteArrayView bytes, bool skip_bom)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const qsizetype begin = (skip_bom && n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ? 3 : 0;
    // Plain ASCII (most paths and names) has nothing to check or drop.
    qsizetype first_high = begin;
    while (first_high < n && p[first_high] < 0x80)
        ++first_high;
    if (first_high == n)
        return QString::fromLatin1(bytes.constData() + begin, n - begin);
    QByteArray clean; // only filled once an invalid byte shows up
    bool dropped = false;
    qsizetype run_start = begin;
    // Everything before first_high is ASCII and already known to be valid.
    for (qsizetype i = first_high; i < n;) {
        const int len = utf8_sequence_length(p, i, n);
        if (len != 0) {
            i += len;
            continue;
        }
        // Input without an invalid byte never gets here and is decoded straight from the caller's
        // buffer.
        if (!dropped) {
            clean.reserve(n);
            dropped = true;
        }
        // Saves the valid run before the bad byte and starts the next run after it. For "ab",
        // 0xFF, "cd" this appends "ab", and the append after the loop adds "cd". Only one byte is
        // skipped at a time, so a broken sequence cannot take a valid character after it along.
        clean.append(bytes.constData() + run_start, i - run_start);
        run_start = ++i;
    }
    if (!dropped)
        return utf8_to_string(bytes.constData() + begin, n - begin);
    clean.append(bytes.constData() + run_start, n - run_start);
    return utf8_to_string(clean.constData(), clean.size());
}

bool is_valid_utf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Empty input passes, and so does a leading byte-order mark, which is a valid sequence itself.
    for (qsizetype i = 0; i < n;) {
        const int len = utf8_sequence_length(p, i, n);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

QString decode_cp1252(QByteArrayView bytes)
{
    QString out;
    // Every byte becomes exactly one UTF-16 unit, so the size is known beforehand.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? QChar(CP1252_HIGH[c - 0x80]) : QChar(c);
    }
    return out;
}

QByteArray encode_cp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // These characters have the same value as their byte. The rest is looked up in the table,
        // and a character stored as a surrogate pair gives two question marks, one for each half.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (CP1252_HIGH[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

namespace {

// Appends the lines of `text` (split at CR LF, CR or LF) to `out`.
void split_line_views(QStringView text, std::vector<QStringView>& out)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        out.push_back(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Runs even when nothing is left, so "a\n" gives "a" and an empty line, and empty text gives
    // one empty line.
    out.push_back(text.mid(start));
}

QStringList to_strings(const std::vector<QStringView>& views)
{
    QStringList out;
    out.reserve(qsizetype(views.size()));
    for (const QStringView v : views)
        out << v.toString();
    return out;
}

} // namespace

QStringList split_lines(QStringView text)
{
    std::vector<QStringView> lines;
    split_line_views(text, lines);
    return to_strings(lines);
}

namespace {

// text.indexOf(header, 0, Qt::CaseInsensitive), looked for from each place
// its first character is: the search runs over thousands of files at start-up.
qsizetype find_header(QStringView text, QLatin1StringView header)
{
    if (header.isEmpty())
        return 0;
    const QChar first(header.front());
    // The quick search below looks for the first character exactly, which is only right when it
    // has no letter case, as with "[". A header that starts with a letter takes the general
    // search.
    if (first.toLower() != first.toUpper())
        return text.indexOf(header, 0, Qt::CaseInsensitive);
    for (qsizetype at = text.indexOf(first); at >= 0 && at + header.size() <= text.size(); at = text.indexOf(first, at + 1))
        if (text.mid(at, header.size()).compare(header, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

} // namespace

std::vector<QStringView> block_line_views(QStringView text, QLatin1StringView header, qsizetype window)
{
    std::vector<QStringView> block;
    block.reserve(16);
    const qsizetype at = find_header(text, header);
    if (at < 0) {
        // window limits only this fallback; a block found by its header is returned whole.
        split_line_views(window < 0 ? text : text.left(window), block);
        return block;
    }
    // Line by line up to the block's end only: a definition file's other
    // sections are never split.
    const QStringView rest = text.mid(at + header.size());
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < rest.size() && rest[end] != u'\n' && rest[end] != u'\r')
            ++end;
        // For "[Info]", "name = a" and "[Files]" on three lines, the block is an empty line, the
        // rest of the header's own, and then "name = a". Blanks before a "[" do not hide it.
        const QStringView line = rest.mid(start, end - start);
        // The rest of the header's line belongs to the block; a later line
        // opening with "[" starts the next section.
        if (!block.empty() && line.trimmed().startsWith(u'['))
            break;
        block.push_back(line);
        if (end >= rest.size())
            break;
        start = end + 1;
        if (rest[end] == u'\r' && start < rest.size() && rest[start] == u'\n')
            ++start;
    }
    return block;
}

QStringList block_lines(const QString& text, QLatin1StringView header, qsizetype window)
{
    return to_strings(block_line_views(text, header, window));
}

QString normalize_newlines(const QString& text, const QString& newline)
{
    QString out;
    // Leaves some room for growth when single-character line endings become longer ones.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR LF pair is replaced once, so text that already has the wanted endings comes out
        // unchanged.
        if (c == u'\r') {
            out += newline;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += newline;
        } else {
            out += c;
        }
    }
    return out;
}

qsizetype value_after_key(QStringView line, QLatin1StringView key)
{
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return -1;
    qsizetype i = key.size();
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    // For "Name = x" and the key "name" this returns 6, just after the "=", so the blank before
    // the value is still there. For "name=" it returns the line's length, meaning an empty value.
    return i < line.size() && line[i] == u'=' ? i + 1 : -1;
}

} // namespace taviro
