#include "file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace taviro {

std::optional<QByteArray> read_file(const QString& path, qint64 max_bytes)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Opening a folder succeeds on some systems; only regular files count.
    if (f.isSequential() || QFileInfo(path).isDir())
        return std::nullopt;
    if (max_bytes < 0)
        return f.readAll();
    return f.read(max_bytes);
}

bool write_file_atomic(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(data) != data.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace taviro
