#include "path_lookup.h"

#include "tree_listing.h"

#include "common/platform.h"

#include <QDir>
#include <QFileInfo>

namespace taviro {

bool plainly_relative(QStringView path)
{
    return !path.isEmpty() && path.front() != u'/' && !path.contains(u':');
}

namespace {

// A relative path with no "." or ".." component: what cleaning would keep,
// apart from doubled slashes.
bool without_dot_components(QStringView path)
{
    for (const QStringView part : path.tokenize(u'/'))
        if (part == u"." || part == u"..")
            return false;
    return true;
}

// A path as given, "/"-separated and without blanks around it.
QString slashed_path(const QString& rel)
{
    QString p = rel.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

PathLookup::PathLookup(const QString& root, const TreeListing* tree)
    : root_(root)
    , tree_(tree)
    , tree_is_root_(tree && !root.isEmpty() && QDir::cleanPath(root) == tree->root())
{
}

std::optional<QString> PathLookup::find_in_tree_from_root(QStringView rel) const
{
    const TreeListing::Folder* folder = tree_->root_folder();
    if (!folder)
        return std::nullopt;
    const TreeListing::Entry* last = nullptr;
    for (const QStringView part : rel.tokenize(u'/', Qt::SkipEmptyParts)) {
        if (last) {
            if (last->type != TreeListing::Type::Folder)
                return QString();
            if (last->folder < 0)
                return std::nullopt; // a hidden folder or a link to one: not listed
            folder = &tree_->folder_at(last->folder);
        }
        last = tree_->entry(*folder, part);
        if (!last)
            return QString();
    }
    return last && last->type == TreeListing::Type::File ? tree_->path_of(*folder, *last) : QString();
}

std::optional<QString> PathLookup::find_in_tree(const QString& path) const
{
    const QString& base = tree_->root();
    if (base.isEmpty() || !path.startsWith(base) || path.size() <= base.size() || path[base.size()] != u'/')
        return std::nullopt;
    return find_in_tree_from_root(QStringView(path).mid(base.size() + 1));
}

const QHash<QString, QString>& PathLookup::listing(const QString& folder)
{
    auto it = listings_.find(folder);
    if (it != listings_.end())
        return *it;
    QHash<QString, QString> names;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.reserve(entries.size());
    for (const QString& name : entries)
        if (const QString lower = name.toLower(); !names.contains(lower))
            names.insert(lower, name); // with two spellings on disk, the first listed wins
    return *listings_.insert(folder, std::move(names));
}

std::optional<QString> PathLookup::file_as_written(const QString& rel) const
{
    if (platform::FILE_NAME_CASE != Qt::CaseSensitive || root_.isEmpty())
        return std::nullopt;
    QString p = slashed_path(rel);
    if (!plainly_relative(p) || !without_dot_components(p))
        return std::nullopt;
    // Where every name matches exactly, the exact names win at every step of
    // a lookup, in the listing and on disk alike.
    p = QDir::cleanPath(root_ + QLatin1Char('/') + p);
    if (!QFileInfo(p).isFile())
        return std::nullopt;
    return p;
}

QString PathLookup::find_file(const QString& rel)
{
    QString p = slashed_path(rel);
    if (p.isEmpty())
        return {};
    // The usual case, answered from memory without building a whole path.
    if (tree_is_root_ && plainly_relative(p) && without_dot_components(p)) {
        if (std::optional<QString> answer = find_in_tree_from_root(p))
            return *answer;
    }
    if (!QDir::isAbsolutePath(p)) {
        if (root_.isEmpty())
            return {};
        p = root_ + QLatin1Char('/') + p;
    }
    p = QDir::cleanPath(p);
    if (tree_) {
        if (std::optional<QString> answer = find_in_tree(p))
            return *answer;
    }
    // The exact name first: one query. Where the system ignores letter case
    // it would accept any spelling, so the names on disk are looked up below.
    if (platform::FILE_NAME_CASE == Qt::CaseSensitive && QFileInfo(p).isFile())
        return p;
    // Else component by component below the root (or the path's own root).
    QString base = QDir::cleanPath(root_);
    QString rest;
    if (!root_.isEmpty() && p.startsWith(base + QLatin1Char('/')))
        rest = p.mid(base.size() + 1);
    else if (!root_.isEmpty() && p.startsWith(base, Qt::CaseInsensitive) && p.size() > base.size() && p[base.size()] == u'/')
        rest = p.mid(base.size() + 1);
    else
        return QFileInfo(p).isFile() ? p : QString(); // outside the root: as written
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = base;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QHash<QString, QString>& names = listing(current);
        const auto found = names.constFind(parts[i].toLower());
        if (found == names.constEnd())
            return {};
        current += QLatin1Char('/') + *found;
    }
    return QFileInfo(current).isFile() ? current : QString();
}

} // namespace taviro
