#include "def_names.h"

#include "common/file_paths.h"
#include "common/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace taviro {

namespace {

constexpr qint64 READ_CHUNK = 64 * 1024;
// A safety cap for files that only pretend to be definition files; real ones
// are a few kilobytes.
constexpr qint64 MAX_DEF_BYTES = 16 * 1024 * 1024;
// Without an [Info] header only this many leading characters are searched.
constexpr qsizetype NO_INFO_WINDOW = 4000;

enum class Decoding { Utf8, Cp1252 };

// How many bytes at the end of `data` begin a UTF-8 sequence that the chunk
// cuts short (they are decoded with the next chunk).
qsizetype incomplete_utf8_tail(const QByteArray& data)
{
    const qsizetype n = data.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(data[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c < 0xC0)
            return 0;
        const qsizetype need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return need > back ? back : 0;
    }
    return 0;
}

// Selects the Info block while the file streams in line by line.
struct InfoScan {
    QString window;     // the first NO_INFO_WINDOW characters
    QString pending;    // text after the last complete line
    QStringList block;  // lines of the Info block so far
    bool found = false; // "[Info]" was seen
    bool done = false;  // the line after the block was reached

    void take_line(const QString& line)
    {
        if (!found) {
            const qsizetype at = line.indexOf(QLatin1String("[info]"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                found = true;
                block << line.mid(at + 6);
            }
            return;
        }
        for (QChar c : line) {
            if (c.isSpace())
                continue;
            if (c == u'[') {
                done = true;
                return;
            }
            break;
        }
        block << line;
    }

    void feed(const QString& text, bool at_end)
    {
        if (window.size() < NO_INFO_WINDOW)
            window += text.left(NO_INFO_WINDOW - window.size());
        pending += text;
        qsizetype start = 0;
        for (qsizetype i = 0; i < pending.size() && !done; ++i) {
            const QChar c = pending[i];
            if (c != u'\n' && c != u'\r')
                continue;
            qsizetype next = i + 1;
            if (c == u'\r') {
                if (next == pending.size() && !at_end)
                    break; // a "\r\n" may be split between two chunks
                if (next < pending.size() && pending[next] == u'\n')
                    ++next;
            }
            take_line(pending.mid(start, i - start));
            start = next;
            i = next - 1;
        }
        pending.remove(0, start);
        if (at_end && !done && !pending.isEmpty()) {
            take_line(pending);
            pending.clear();
        }
    }
};

// Reads the file until its Info block is complete. Nothing when it cannot be read.
std::optional<QStringList> read_info_block(const QString& path, Decoding decoding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    InfoScan scan;
    QByteArray carry;
    qint64 total = 0;
    bool first = true;
    while (!scan.done) {
        QByteArray chunk = f.read(READ_CHUNK);
        if (chunk.isNull() && f.error() != QFileDevice::NoError)
            return std::nullopt;
        total += chunk.size();
        const bool at_end = chunk.isEmpty() || total >= MAX_DEF_BYTES || f.atEnd();
        QByteArray bytes = carry + chunk;
        carry.clear();
        if (decoding == Decoding::Utf8 && !at_end) {
            const qsizetype tail = incomplete_utf8_tail(bytes);
            carry = bytes.right(tail);
            bytes.chop(tail);
        }
        // Only the start of the file may carry a byte-order mark.
        if (!first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        first = false;
        scan.feed(decoding == Decoding::Utf8 ? decode_utf8_lossy(bytes) : decode_cp1252(bytes), at_end);
        if (at_end)
            break;
    }
    if (scan.found)
        return scan.block;
    return scan.window.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString strip_value_quotes(QString value)
{
    auto strip = [](QString& s, QChar q) {
        qsizetype b = 0, e = s.size();
        while (b < e && s[b] == q)
            ++b;
        while (e > b && s[e - 1] == q)
            --e;
        s = s.mid(b, e - b);
    };
    strip(value, u'"');
    strip(value, u'\'');
    return value.trimmed();
}

// The value of a "key = value" line whose key is exactly `key` (any letter case).
std::optional<QString> key_value(const QString& line, QLatin1String key)
{
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return std::nullopt;
    qsizetype i = key.size();
    while (i < line.size() && line[i].isSpace())
        ++i;
    if (i >= line.size() || line[i] != u'=')
        return std::nullopt;
    return strip_value_quotes(line.mid(i + 1).trimmed());
}

bool usable_name(const QString& value)
{
    return !value.isEmpty() && !value.toLower().startsWith(QLatin1String("name of"));
}

} // namespace

QString _norm_rel(const QString& path)
{
    QString s = path;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s = s.trimmed();
    // White space that the prefix uncovered goes too: the result is a
    // normalised path again, so the settings file (which trims its keys) gives
    // back the key an override was stored under.
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u'.' || s[i] == u'/' || s[i].isSpace()))
        ++i;
    return s.mid(i);
}

QString _strip_inline_comment(const QString& line)
{
    QString out;
    out.reserve(line.size());
    QChar quote;
    bool quoted = false;
    for (QChar c : line) {
        if (quoted) {
            if (c == quote)
                quoted = false;
        } else if (c == u'"' || c == u'\'') {
            quoted = true;
            quote = c;
        } else if (c == u';') {
            break;
        }
        out += c;
    }
    return out.trimmed();
}

QString display_name_from_info_lines(const QStringList& lines, const QString& fallback, const QString& stem)
{
    const QString fallback_or_stem = fallback.isEmpty() ? stem : fallback;
    QString display;
    QString name;
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        const QString line = _strip_inline_comment(trimmed);
        if (line.isEmpty())
            continue;
        if (const auto value = key_value(line, QLatin1String("displayname"))) {
            if (usable_name(*value))
                display = *value;
            continue;
        }
        if (const auto value = key_value(line, QLatin1String("name"))) {
            if (usable_name(*value))
                name = *value;
        }
    }
    QString result = !display.isEmpty() ? display : !name.isEmpty() ? name : fallback_or_stem;
    result = result.trimmed();
    const QString lower = result.toLower();
    if (lower.contains(QLatin1String("name of character")) || lower.contains(QLatin1String("name of stage"))
        || result.startsWith(u';'))
        return fallback_or_stem;
    return result.isEmpty() ? fallback_or_stem : result;
}

QString parse_def_display_name(const QString& def_path, const QString& fallback)
{
    const QString stem = file_stem(def_path);
    const QString fallback_or_stem = fallback.isEmpty() ? stem : fallback;
    if (!QFileInfo(def_path).isFile())
        return fallback_or_stem;
    auto lines = read_info_block(def_path, Decoding::Utf8);
    if (!lines)
        lines = read_info_block(def_path, Decoding::Cp1252);
    if (!lines)
        return fallback_or_stem;
    return display_name_from_info_lines(*lines, fallback, stem);
}

QString join_engine_path(const QString& engine_folder, const QString& rel)
{
    QString r = rel;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(r))
        return r;
    if (engine_folder.isEmpty())
        return {};
    return QDir(engine_folder).filePath(r);
}

QString def_fallback_name(const QString& normalised_rel, const QString& kind)
{
    const qsizetype slash = normalised_rel.lastIndexOf(u'/');
    if (kind == QLatin1String("char") && slash >= 0)
        return last_component(normalised_rel.left(slash));
    return file_stem(normalised_rel);
}

QString lookup_display_name(const QString& engine_folder, const OrderedStringMap& overrides, const QString& rel_path,
                            bool use_overrides, const QString& kind)
{
    const QString key = _norm_rel(rel_path);
    if (use_overrides && overrides.contains(key))
        return overrides.value(key);
    const QString fallback = def_fallback_name(key, kind);
    const QString path = join_engine_path(engine_folder, rel_path);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return parse_def_display_name(path, fallback);
    return fallback.isEmpty() ? file_stem(key) : fallback;
}

} // namespace taviro
