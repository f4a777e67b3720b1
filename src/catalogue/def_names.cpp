#include "def_names.h"

#include "common/file_paths.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "common/text_encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace taviro {

namespace {

// A safety cap for files that only pretend to be definition files; real ones
// are a few kilobytes.
constexpr qint64 MAX_DEF_BYTES = 16 * 1024 * 1024;
// The name is looked for in the [Info] block; without one, only in this many
// leading characters.
constexpr qsizetype NO_INFO_WINDOW = 4000;

// Runs of double quotes go from both ends; single quotes only as an
// enclosing pair, so "K'" stays K'.
QStringView strip_value_quotes(QStringView value)
{
    qsizetype b = 0, e = value.size();
    while (b < e && value[b] == u'"')
        ++b;
    while (e > b && value[e - 1] == u'"')
        --e;
    value = value.mid(b, e - b);
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        value = value.mid(1, value.size() - 2);
    return value.trimmed();
}

// The value of a "key = value" line whose key is exactly `key` (any letter case).
std::optional<QStringView> key_value(QStringView line, QLatin1String key)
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

bool usable_name(QStringView value)
{
    return !value.isEmpty() && !value.startsWith(QLatin1String("name of"), Qt::CaseInsensitive);
}

// _strip_inline_comment without a copy.
QStringView without_inline_comment(QStringView line)
{
    // Up to the first ";" outside quotes.
    qsizetype end = 0;
    QChar quote;
    bool quoted = false;
    for (; end < line.size(); ++end) {
        const QChar c = line[end];
        if (quoted) {
            if (c == quote)
                quoted = false;
        } else if (c == u'"' || c == u'\'') {
            quoted = true;
            quote = c;
        } else if (c == u';') {
            break;
        }
    }
    return line.left(end).trimmed();
}

// Whether `text` lower-cased contains `needle` (lower-case ASCII). Most
// names are ASCII, where lower-casing changes A to Z only: no copy is made.
bool lower_case_contains(const QString& text, QLatin1StringView needle)
{
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return text.toLower().contains(needle);
    const qsizetype n = needle.size();
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < n) {
            const char16_t c = text[at + k].unicode();
            if ((c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) != needle[k].unicode())
                break;
            ++k;
        }
        if (k == n)
            return true;
    }
    return false;
}

// display_name_from_info_lines over views of the lines: thousands of files
// are read at start-up, and only the name found is copied.
template <typename Lines>
QString display_name_from_info_views(const Lines& lines, const QString& fallback, const QString& stem)
{
    const QString fallback_or_stem = fallback.isEmpty() ? stem : fallback;
    QStringView display;
    QStringView name;
    for (const auto& raw : lines) {
        const QStringView trimmed = QStringView(raw).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        const QStringView line = without_inline_comment(trimmed);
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
    QString result = (!display.isEmpty() ? display.toString() : !name.isEmpty() ? name.toString() : fallback_or_stem).trimmed();
    if (lower_case_contains(result, QLatin1String("name of character")) || lower_case_contains(result, QLatin1String("name of stage"))
        || result.startsWith(u';'))
        return fallback_or_stem;
    return result.isEmpty() ? fallback_or_stem : result;
}

} // namespace

QString _norm_rel(const QString& path)
{
    QString s = path;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s = s.trimmed();
    // White space that the prefix uncovered goes too: the result is a
    // normalised path again, so the settings file (which trims its keys) gives
    // back the key an override was stored under. Read with at(): a path
    // already normal stays shared, not copied.
    qsizetype i = 0;
    while (i < s.size() && (s.at(i) == u'.' || s.at(i) == u'/' || s.at(i).isSpace()))
        ++i;
    return s.mid(i);
}

QString _strip_inline_comment(const QString& line)
{
    const QStringView kept = without_inline_comment(line);
    return kept.size() == line.size() ? line : kept.toString();
}

QString display_name_from_info_lines(const QStringList& lines, const QString& fallback, const QString& stem)
{
    return display_name_from_info_views(lines, fallback, stem);
}

QString parse_def_display_name(const QString& def_path, const QString& fallback, const QString& preferred_code_page)
{
    // The file's stem only where no fallback is given.
    const QString fallback_or_stem = fallback.isEmpty() ? file_stem(def_path) : fallback;
    const auto bytes = read_file_quickly(def_path, MAX_DEF_BYTES);
    if (!bytes)
        return fallback_or_stem;
    return display_name_from_def_text(decode_text_file(*bytes, preferred_code_page), fallback_or_stem, {});
}

QString display_name_from_def_text(const QString& text, const QString& fallback, const QString& stem)
{
    return display_name_from_info_views(block_line_views(text, QLatin1StringView("[Info]"), NO_INFO_WINDOW), fallback, stem);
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
