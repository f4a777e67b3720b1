#include "def_names.h"

#include "common/file_paths.h"
#include "common/file_io.h"
#include "common/text_encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace taviro {

namespace {

// A safety cap for files that only pretend to be definition files; real ones
// are a few kilobytes.
constexpr qint64 MAX_DEF_BYTES = 16 * 1024 * 1024;
// Without an [Info] header only this many leading characters are searched.
constexpr qsizetype NO_INFO_WINDOW = 4000;

// The Info block's lines: from just after the first "[Info]" (any letter case,
// anywhere) up to the next line whose first non-blank character is "[", or the
// first NO_INFO_WINDOW characters when there is no "[Info]".
// The lines of `text`, split at CR LF, CR or LF.
QStringList split_lines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start).toString();
    return lines;
}

QStringList info_block(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("[info]"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return split_lines(QStringView(text).left(NO_INFO_WINDOW));
    QStringList block;
    const QStringList lines = split_lines(QStringView(text).mid(at + 6));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i].trimmed().startsWith(u'['))
            break;
        block << lines[i];
    }
    return block;
}

// Runs of double quotes go from both ends; single quotes only as an
// enclosing pair, so "K'" stays K'.
QString strip_value_quotes(QString value)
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

QString parse_def_display_name(const QString& def_path, const QString& fallback, const QString& preferred_code_page)
{
    const QString stem = file_stem(def_path);
    const QString fallback_or_stem = fallback.isEmpty() ? stem : fallback;
    const auto bytes = read_file_quickly(def_path, MAX_DEF_BYTES);
    if (!bytes)
        return fallback_or_stem;
    return display_name_from_info_lines(info_block(decode_text_file(*bytes, preferred_code_page)), fallback, stem);
}

void parse_def_display_names(const std::vector<DefNameJob>& jobs, const QString& preferred_code_page,
                             const std::function<void(size_t row, QString name)>& done)
{
    // Few files are read on this thread alone; starting threads costs more.
    constexpr size_t PER_THREAD = 256;
    std::vector<QString> names(jobs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            names[i] = parse_def_display_name(jobs[i].file, jobs[i].fallback, preferred_code_page);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({cores, size_t(4), jobs.size() / PER_THREAD + 1}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < jobs.size(); ++i)
        done(jobs[i].row, std::move(names[i]));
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
