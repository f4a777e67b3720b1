/*
 * Finds system.def files below the engine folder and works out what belongs to each: a folder
 * name, a lifebar, a preview image and the sizes that image is shown at. The search turns files
 * into rows and uses the caller's set of normalised paths to leave out known ones, extending that
 * set as it goes. The other functions keep no state and report a missing result as an empty
 * string, so callers test for that before using it.
 */
#include "screenpacks/screenpack_catalogue.h"

#include "catalogue/def_names.h"
#include "common/file_paths.h"
#include "common/platform.h"
#include "common/tree_listing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace taviro {

using platform::FILE_NAME_CASE;

std::vector<QStringList> search_screenpacks(const QString& engine_folder, QSet<QString>& known, const TreeListing* tree)
{
    std::vector<QStringList> under_data;
    std::vector<QStringList> elsewhere;
    if (engine_folder.isEmpty() || !QFileInfo(engine_folder).isDir())
        return {};
    // One walk of the whole folder stands for both roots (data, then all).
    const QStringList patterns{QStringLiteral("system.def")};
    const std::vector<QString> files = tree ? tree->find_files(patterns, FILE_NAME_CASE) : find_files(engine_folder, patterns);
    for (const QString& file : files) {
        // An empty result means the file is not inside the engine folder, so it gets no row.
        const QString rel = relative_inside(engine_folder, file);
        if (rel.isEmpty())
            continue;
        const QString name = QFileInfo(file).absoluteDir().dirName();
        const bool in_data = rel.startsWith(QLatin1String("data/"), FILE_NAME_CASE);
        (in_data ? under_data : elsewhere).push_back({name, rel});
    }
    std::vector<QStringList> rows;
    // The data group goes first, which fixes the row order. Keys enter the set during the loop, so
    // a path that turns up twice in one walk still gives one row.
    for (auto* group : {&under_data, &elsewhere}) {
        for (QStringList& row : *group) {
            const QString key = _norm_rel(row[1]);
            if (known.contains(key))
                continue;
            known.insert(key);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

QString holder_folder_name(const QString& path)
{
    QString p = path;
    // Backslashes become slashes so that a path written the Windows way splits correctly on any
    // platform.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return last_component(p.left(slash));
}

QString motif_text(const QString& name, const QString& path)
{
    return name + QStringLiteral("  (") + path + QLatin1Char(')');
}

QString lifebar_beside(const QString& engine_folder, const QString& screenpack_path)
{
    const QDir folder = QFileInfo(QDir(engine_folder).filePath(screenpack_path)).absoluteDir();
    for (const char* name : {"fight.def", "Fight.def"}) {
        const QString candidate = folder.filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(candidate))
            return relative_inside(engine_folder, candidate);
    }
    return {};
}

QString find_preview_image(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    for (const char* name : {"preview.png", "logo.png", "Preview.png", "preview.jpg", "Preview.jpg"}) {
        const QString candidate = dir.filePath(QString::fromLatin1(name));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QSize thumbnail_size(QSize image)
{
    const int w = std::max(image.width(), 1);
    const int h = std::max(image.height(), 1);
    // The tighter side decides: 1280 x 720 gives min(0.1375, 0.175, 1.0) = 0.1375, hence 176 x 99.
    // The 1.0 stops small images from growing, and max() above prevents a division by zero.
    const double scale = std::min({176.0 / w, 126.0 / h, 1.0});
    if (scale >= 1.0)
        return {w, h};
    return {std::clamp(static_cast<int>(std::lround(w * scale)), 1, 176), std::clamp(static_cast<int>(std::lround(h * scale)), 1, 126)};
}

QSize enlarged_size(QSize image)
{
    const int w = std::max(image.width(), 1);
    const int h = std::max(image.height(), 1);
    // For 1920 x 1081 the scale is 0.5, and the height of 540.5 is cut to 540, not rounded up as a
    // thumbnail would be.
    const double scale = std::min({960.0 / w, 720.0 / h, 1.0});
    if (scale >= 1.0)
        return {w, h};
    return {std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
}

} // namespace taviro
