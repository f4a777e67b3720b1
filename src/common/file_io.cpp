#include "file_io.h"

#include "i18n/translations.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace taviro {

std::optional<QByteArray> read_file(const QString& path, qint64 max_bytes, QString* error)
{
    if (path.isEmpty())
        return std::nullopt;
    // Unbuffered: one read straight into the result, no copy through a buffer.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    // QFile refuses to open a folder (with the system's reason); a pipe or a
    // device opens but is no regular file. The type comes from the open.
    if (f.isSequential()) {
        if (error) {
            f.read(1); // the system's own reason, where reading fails
            *error = f.error() != QFileDevice::NoError ? f.errorString() : t(QStringLiteral("reason_is_folder"));
        }
        return std::nullopt;
    }
    QByteArray bytes;
    if (max_bytes < 0) {
        bytes = f.readAll();
    } else {
        // Sized by the file, not by the limit: a 16 MB limit must not
        // allocate 16 MB for a 300-byte file.
        bytes.resize(std::min(f.size(), max_bytes));
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 n = f.read(bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
    }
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
