#include "file_io.h"

#include "i18n/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace taviro {

namespace {

// The program's own words for a failed read or write, the system's reason in
// parentheses: the system may speak another language than the one chosen.
QString read_failure(const QFileDevice& f)
{
    return t(QStringLiteral("reason_read_failed"), {{QStringLiteral("system"), f.errorString()}});
}

QString write_failure(const QFileDevice& f)
{
    return t(QStringLiteral("reason_write_failed"), {{QStringLiteral("system"), f.errorString()}});
}

} // namespace

std::optional<QByteArray> read_file(const QString& path, qint64 max_bytes, QString* error)
{
    if (path.isEmpty())
        return std::nullopt;
    // Unbuffered: one read straight into the result, no copy through a buffer.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = read_failure(f);
        return std::nullopt;
    }
    // QFile refuses to open a folder (with the system's reason); a pipe or a
    // device opens but is no regular file. The type comes from the open.
    if (f.isSequential()) {
        if (error) {
            f.read(1); // the system's own reason, where reading fails
            *error = f.error() != QFileDevice::NoError ? read_failure(f) : t(QStringLiteral("reason_is_folder"));
        }
        return std::nullopt;
    }
    // Sized by the file, not by the limit (a 16 MB limit must not allocate
    // 16 MB for a 300-byte file) nor by doubling (a 300 KB roster would
    // hold 512 KB).
    QByteArray bytes(max_bytes < 0 ? f.size() : std::min(f.size(), max_bytes), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    // Without a limit, whatever the file gained since it was opened too.
    if (max_bytes < 0 && done == f.size() && f.error() == QFileDevice::NoError)
        bytes += f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = read_failure(f);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> read_file_quickly(const QString& path, qint64 max_bytes)
{
#ifdef Q_OS_UNIX
    if (path.isEmpty())
        return std::nullopt;
    // Not blocking: opening a pipe must not wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // Definition files are small: one read of a first block mostly reads all.
    // One byte past the limit is asked for, so even a limit of 0 reads once
    // (a folder fails there).
    constexpr qint64 FIRST_BLOCK = 16 * 1024;
    const qint64 limit = max_bytes < 0 ? std::numeric_limits<qint64>::max() - 1 : max_bytes;
    QByteArray bytes(qsizetype(std::min(FIRST_BLOCK, limit + 1)), Qt::Uninitialized);
    qint64 done = 0;
    while (done <= limit) {
        if (done == bytes.size())
            bytes.resize(qsizetype(std::min(qint64(bytes.size()) * 2, limit + 1)));
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // A folder (EISDIR), or nothing there to read yet (a pipe).
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += n;
    }
    done = std::min(done, limit);
    ::close(fd);
    bytes.truncate(done);
    return bytes;
#else
    return read_file(path, max_bytes);
#endif
}

bool write_file_atomic(const QString& path, const QByteArray& data, QString* error)
{
    // The new file takes the old one's permission bits (a read-only roster
    // stays read-only, a 0640 one is not opened up to everyone).
    const QFileInfo before(path);
    const std::optional<QFileDevice::Permissions> old_permissions =
        before.exists() ? std::optional(before.permissions()) : std::nullopt;
    // Unbuffered: with a write buffer, commit() ignores a failure of its own
    // final flush and puts a cut-short file in place of the old one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = write_failure(f);
        return false;
    }
    // A short write carries no reason; the next attempt fails with the
    // system's reason ("File too large", "No space left on device").
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            if (error)
                *error = write_failure(f);
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (error)
            *error = write_failure(f);
        return false;
    }
    if (old_permissions && QFileInfo(path).permissions() != *old_permissions)
        QFile::setPermissions(path, *old_permissions);
    return true;
}

} // namespace taviro
