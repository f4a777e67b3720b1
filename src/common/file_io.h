#pragma once
// Reading whole files and writing them atomically.

#include <QByteArray>
#include <QString>
#include <optional>

namespace taviro {

// Reads at most `max_bytes` of a regular file (all of it when negative).
// Returns nothing when the path is not a readable regular file, with the
// system's reason in `error` when given.
std::optional<QByteArray> read_file(const QString& path, qint64 max_bytes = -1, QString* error = nullptr);

// The same without the reason, in the fewest system calls (open, read,
// close): for reading thousands of small files. Nothing for a folder or what
// cannot be read; never waits on a pipe.
std::optional<QByteArray> read_file_quickly(const QString& path, qint64 max_bytes);

// Writes `data` to `path` through a temporary file that replaces the target
// only when everything was written, so a failed write never leaves a partial
// file. A file that existed keeps its permission bits. On failure returns false and, when `error` is given, the system's reason.
bool write_file_atomic(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace taviro
