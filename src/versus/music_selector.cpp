#include "music_selector.h"

#include "catalogue/def_names.h"
#include "common/file_io.h"
#include "common/file_paths.h"
#include "common/text_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace taviro {

namespace {

// Stage definition files are a few kilobytes; anything far larger is not one.
constexpr qint64 MAX_STAGE_FILE_BYTES = 4 * 1024 * 1024;

// Strips every `quote` at either end of `text`.
QString strip_quote(QString text, QChar quote)
{
    while (text.startsWith(quote))
        text.remove(0, 1);
    while (text.endsWith(quote))
        text.chop(1);
    return text;
}

// The lines of the [Music] block, or of the whole text when it has none.
QStringList music_block_lines(const QString& text)
{
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    const qsizetype at = text.indexOf(QLatin1String("[Music]"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return text.split(line_break);
    const QStringList after = text.mid(at + 7).split(line_break);
    QStringList block;
    for (qsizetype i = 0; i < after.size(); ++i) {
        // The rest of the [Music] line belongs to the block; a later line
        // opening with "[" starts the next section.
        if (i > 0 && after[i].trimmed().startsWith(QLatin1Char('[')))
            break;
        block << after[i];
    }
    return block;
}

} // namespace

QStringList sound_file_patterns()
{
    return {QStringLiteral("*.mp3"), QStringLiteral("*.ogg"), QStringLiteral("*.wav"),
            QStringLiteral("*.MP3"), QStringLiteral("*.OGG"), QStringLiteral("*.WAV")};
}

QStringList list_sound_files(const QString& engine_folder)
{
    if (engine_folder.isEmpty())
        return {};
    const QString sound = QDir(engine_folder).filePath(QStringLiteral("sound"));
    if (!QFileInfo(sound).isDir())
        return {};
    QStringList found;
    QSet<QString> seen;
    for (const QString& pattern : sound_file_patterns()) {
        for (const QString& file : find_files(sound, {pattern})) {
            const QString rel = relative_inside(engine_folder, file);
            if (rel.isEmpty() || seen.contains(rel))
                continue;
            seen.insert(rel);
            found << rel;
        }
    }
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(found.size()));
    for (const QString& rel : std::as_const(found))
        keyed.emplace_back(rel.toLower(), rel);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(found.size());
    for (const auto& entry : keyed)
        sorted << entry.second;
    return sorted;
}

QString stage_music_from_text(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^(bgmusic|bgm|music)[ \\t]*="),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& raw : music_block_lines(text)) {
        const QString line = _strip_inline_comment(raw.trimmed());
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch m = key.match(line);
        if (!m.hasMatch())
            continue;
        QString value = line.mid(m.capturedEnd()).trimmed();
        value = strip_quote(value, QLatin1Char('"'));
        value = strip_quote(value, QLatin1Char('\'')).trimmed();
        if (!value.isEmpty())
            return value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return {};
}

QString stage_music_from_file(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const std::optional<QByteArray> bytes = read_file(path, MAX_STAGE_FILE_BYTES + 1);
    if (!bytes || bytes->size() > MAX_STAGE_FILE_BYTES || bytes->contains('\0'))
        return {};
    return stage_music_from_text(decode_utf8_lossy(*bytes));
}

std::optional<QString> music_for_launch(bool music_on, const QString& music_text,
                                        const std::function<QString()>& stage_music)
{
    if (!music_on)
        return std::nullopt;
    const QString text = music_text.trimmed();
    if (text.isEmpty() || text == QLatin1String(DEFAULT_MUSIC_ENTRY) || text.startsWith(QLatin1String("(default"), Qt::CaseInsensitive))
        return stage_music ? stage_music() : QString();
    const QLatin1String prefix(STAGE_MUSIC_PREFIX);
    if (text.startsWith(prefix, Qt::CaseInsensitive))
        return text.mid(prefix.size()).trimmed();
    return QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace taviro
