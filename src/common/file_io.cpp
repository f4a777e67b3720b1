#include "file_io.h"

#include "i18n/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace taviro {

std::optional<QByteArray> read_file(const QString& path, qint64 max_bytes, QString* error)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    // Opening a folder succeeds on some systems; only regular files count.
    if (f.isSequential() || QFileInfo(path).isDir()) {
        if (error) {
            f.read(1); // the system's own reason, where reading a folder fails
            *error = f.error() != QFileDevice::NoError ? f.errorString() : t(QStringLiteral("reason_is_folder"));
        }
        return std::nullopt;
    }
    QByteArray bytes = max_bytes < 0 ? f.readAll() : f.read(max_bytes);
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool write_file_atomic(const QString& path, const QByteArray& data, QString* error)
{
    // Unbuffered: with a write buffer, commit() ignores a failure of its own
    // final flush and puts a cut-short file in place of the old one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A short write carries no reason; the next attempt fails with the
    // system's reason ("File too large", "No space left on device").
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            if (error)
                *error = f.errorString();
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace taviro
