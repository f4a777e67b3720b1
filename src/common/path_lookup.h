#pragma once
// Finds files below a folder by a relative path the way Windows does, on every
// system: a path whose letter case differs from the names on disk still finds
// the file. Each folder is listed at most once per lookup object, so one
// object serves a whole Load All.

#include <QHash>
#include <QString>

namespace taviro {

class PathLookup {
public:
    explicit PathLookup(const QString& root);

    // The existing regular file that `rel` ("/" or "\" separated, relative to
    // the root, or absolute) names, as an absolute path with the names as they
    // are on disk; empty when there is none.
    QString find_file(const QString& rel);

private:
    // Lower-cased name -> name on disk, for the entries of one folder.
    const QHash<QString, QString>& listing(const QString& folder);

    QString root_;
    QHash<QString, QHash<QString, QString>> listings_;
};

} // namespace taviro
