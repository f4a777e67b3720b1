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

// True when `path` ("/"-separated) is surely relative on every system: no
// leading "/", no drive or resource colon. Other paths ask QDir.
bool plainly_relative(QStringView path);

class PathLookup {
public:
    // With `tree` (a listing of the root taken just before), the folders it
    // entered are looked up in memory instead of on disk.
    explicit PathLookup(const QString& root, const TreeListing* tree = nullptr);

    // The existing regular file that `rel` ("/" or "\" separated, relative to
    // the root, or absolute) names, as an absolute path with the names as they
    // are on disk; empty when there is none.
    QString find_file(const QString& rel);
    // The file `rel` names when it exists with exactly the names it is
    // written with: one query, and the answer find_file gives too, with or
    // without a listing. Nothing when it does not, and wherever only
    // find_file can tell (systems that ignore letter case, absolute paths,
    // "." or ".." in the path).
    std::optional<QString> file_as_written(const QString& rel) const;

private:
    // The answer from the tree listing for a clean absolute path; nothing
    // when the path leads where the listing did not go (the disk is asked then).
    std::optional<QString> find_in_tree(const QString& path) const;
    // The same for a path relative to the root with no "." or ".." in it,
    // one component after the other from the listed root folder.
    std::optional<QString> find_in_tree_from_root(QStringView rel) const;
    // Lower-cased name -> name on disk, for the entries of one folder.
    const QHash<QString, QString>& listing(const QString& folder);

    QString root_;
    const TreeListing* tree_ = nullptr;
    bool tree_is_root_ = false; // the listing was taken of this root
    QHash<QString, QHash<QString, QString>> listings_;
};

} // namespace taviro
