/*
 * Treats paths mostly as text and leaves walking the disk to TreeListing. relative_inside makes
 * both paths absolute and clean, then tries relative_below, a plain prefix test; QDir works out
 * the answer only when that finds nothing. last_component and file_stem look at the string alone,
 * so the path need not exist.
 */
#include "file_paths.h"

#include "tree_listing.h"

#include "common/platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace taviro {

QString relative_below(const QString& base, const QString& target)
{
    // The size test keeps target[base.size()] in range. The slash test stops "/a/bc" from counting
    // as below "/a/b".
    if (base.isEmpty() || base.endsWith(u'/') || target.size() <= base.size() + 1 || target[base.size()] != u'/'
        || !target.startsWith(base, platform::FILE_NAME_CASE))
        return {};
    return target.mid(base.size() + 1);
}

QString relative_inside(const QString& folder, const QString& file)
{
    if (folder.isEmpty())
        return {};
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    // The common case (a file found by walking the folder) needs no QDir.
    if (QString below = relative_below(base, target); !below.isEmpty())
        return below;
    const QString rel = QDir(base).relativeFilePath(target);
    // The test is for "../" with its slash, since a file named "..x" lies inside the folder.
    if (rel.isEmpty() || rel == QLatin1String("..") || rel.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(rel))
        return {};
    return QDir::fromNativeSeparators(rel);
}

std::vector<QString> find_files(const QString& folder, const QStringList& patterns)
{
    if (folder.isEmpty())
        return {};
    return TreeListing::walk(folder).find_files(patterns, platform::FILE_NAME_CASE);
}

QString last_component(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QString file_stem(const QString& path)
{
    const QString name = last_component(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts no extension: ".def" stays whole, while "a.b.def" gives "a.b".
    return dot <= 0 ? name : name.left(dot);
}

} // namespace taviro
