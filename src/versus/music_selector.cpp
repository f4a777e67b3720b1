#include "music_selector.h"

#include "common/tree_listing.h"

#include "catalogue/def_names.h"
#include "common/file_io.h"
#include "common/file_paths.h"
#include "common/platform.h"
#include "common/text_codec.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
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

} // namespace

QStringList sound_file_patterns()
{
    return {QStringLiteral("*.mp3"), QStringLiteral("*.ogg"), QStringLiteral("*.wav"),
            QStringLiteral("*.MP3"), QStringLiteral("*.OGG"), QStringLiteral("*.WAV")};
}

QStringList list_sound_files(const QString& engine_folder, const TreeListing* tree)
{
    if (engine_folder.isEmpty())
        return {};
    const QString sound = QDir(engine_folder).filePath(QStringLiteral("sound"));
    // From the listing of the engine folder when it went there, else the disk.
    const TreeListing::Folder* listed = tree ? tree->folder(QDir::cleanPath(sound)) : nullptr;
    if (!listed && !QFileInfo(sound).isDir())
        return {};
    // One walk with every pattern; each file is then placed as if the
    // patterns had been searched one after another: by its first matching
    // pattern, then in walk order. The final order is by lower case, stable.
    const QStringList patterns = sound_file_patterns();
    const Qt::CaseSensitivity cs = platform::FILE_NAME_CASE;
    struct Found {
        QString lower;
        int pattern;
        size_t walk;
        QString rel;
    };
    std::vector<Found> found;
    QSet<QString> seen;
    const std::vector<QString> files = listed ? tree->find_files(*listed, patterns, cs) : find_files(sound, patterns);
    found.reserve(files.size());
    // The folder made absolute and clean once; a listed file below it as it is.
    const QString base = QDir::cleanPath(QFileInfo(engine_folder).absoluteFilePath());
    for (size_t i = 0; i < files.size(); ++i) {
        QString rel = relative_below(base, files[i]);
        if (rel.isEmpty())
            rel = relative_inside(engine_folder, files[i]);
        if (rel.isEmpty() || seen.contains(rel))
            continue;
        seen.insert(rel);
        int pattern = 0;
        while (pattern < patterns.size() && !rel.endsWith(patterns[pattern].mid(1), cs))
            ++pattern;
        found.push_back({rel.toLower(), pattern, i, rel});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.lower != b.lower)
            return a.lower < b.lower;
        return a.pattern != b.pattern ? a.pattern < b.pattern : a.walk < b.walk;
    });
    QStringList sorted;
    sorted.reserve(qsizetype(found.size()));
    for (const Found& f : found)
        sorted << f.rel;
    return sorted;
}

QString stage_music_from_text(const QString& text)
{
    for (const QString& raw : block_lines(text, QLatin1StringView("[Music]"))) {
        const QString line = _strip_inline_comment(raw.trimmed());
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        qsizetype start = -1;
        for (const char* key : {"bgmusic", "bgm", "music"}) {
            start = value_after_key(line, QLatin1StringView(key));
            if (start >= 0)
                break;
        }
        if (start < 0)
            continue;
        QString value = line.mid(start).trimmed();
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

QString default_music_entry()
{
    return t(QStringLiteral("music_default"));
}

QString stage_music_entry(const QString& music)
{
    return t(QStringLiteral("music_stage_prefix")) + music;
}

bool is_default_music_text(const QString& text)
{
    return text.isEmpty() || texts_in_every_language(QStringLiteral("music_default")).contains(text)
        || text.startsWith(QLatin1String("(default"), Qt::CaseInsensitive);
}

std::optional<QString> music_for_launch(bool music_on, const QString& music_text,
                                        const std::function<QString()>& stage_music)
{
    if (!music_on)
        return std::nullopt;
    const QString text = music_text.trimmed();
    if (is_default_music_text(text))
        return stage_music ? stage_music() : QString();
    // A stage entry made in an earlier language still names the stage's music.
    for (const QString& prefix : texts_in_every_language(QStringLiteral("music_stage_prefix")))
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return text.mid(prefix.size()).trimmed();
    return QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace taviro
