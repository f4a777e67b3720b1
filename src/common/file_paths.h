#pragma once
// Paths relative to the engine folder and recursive file searches.

#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

// The path of `file` relative to `folder` with forward slashes, or nothing
// (empty) when the file does not lie inside the folder.
QString relative_inside(const QString& folder, const QString& file);
// The part of `target` below `base`, both absolute and clean already, when
// `target` is written below `base` (no file system query); else empty.
QString relative_below(const QString& base, const QString& target);

// Every file below `folder` (recursively) whose name matches one of the
// wildcard patterns ("*.def"); names compare without regard to case on Windows
// and exactly elsewhere. Returns absolute paths in the order of the walk.
std::vector<QString> find_files(const QString& folder, const QStringList& patterns);

// The stem of a file name: the name without its last extension.
QString file_stem(const QString& path);
// The last component of a path written with "/" or "\".
QString last_component(const QString& path);

} // namespace taviro
