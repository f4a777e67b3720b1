#pragma once
// Finds files below a folder by a relative path the way Windows does, on every
// system: a path whose letter case differs from the names on disk still finds
// the file. Each folder is listed at most once per lookup object, so one
// object serves a whole Load All.

#include <QHash>
#include <QString>
#include <optional>

namespace taviro {

class TreeListing;

class PathLookup {
public:
    // With `tree` (a listing of the root taken just before), the folders it
    // entered are looked up in memory instead of on disk.
    explicit PathLookup(const QString& root, const TreeListing* tree = nullptr);

    // The existing regular file that `rel` ("/" or "\" separated, relative to
    // the root, or absolute) names, as an absolute path with the names as they
    // are on disk; empty when there is none.
    QString find_file(const QString& rel);

private:
    // The answer from the tree listing; nothing when the path leads where
    // the listing did not go (the disk is asked then).
    std::optional<QString> find_in_tree(const QString& path) const;
    // Lower-cased name -> name on disk, for the entries of one folder.
    const QHash<QString, QString>& listing(const QString& folder);

    QString root_;
    const TreeListing* tree_ = nullptr;
    QHash<QString, QHash<QString, QString>> listings_;
};

} // namespace taviro
