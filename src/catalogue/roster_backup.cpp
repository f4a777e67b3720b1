#include "roster_backup.h"

#include "common/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace taviro {

QString backup_path_for(const QString& file)
{
    return file + QStringLiteral(".bak");
}

BackupResult keep_backup(const QString& file)
{
    BackupResult result;
    if (!QFileInfo::exists(file))
        return result;
    QString reason;
    const auto bytes = read_file(file, -1, &reason);
    const QString backup = backup_path_for(file);
    if (!bytes) {
        result.ok = false;
        result.error = QDir::toNativeSeparators(file) + QStringLiteral(": ") + reason;
        return result;
    }
    // An older copy made read-only (as its roster was) is replaced all the same.
    if (const QFileInfo old(backup); old.exists() && !old.isWritable())
        QFile::setPermissions(backup, old.permissions() | QFileDevice::WriteOwner);
    if (!write_file_atomic(backup, *bytes, &reason)) {
        result.ok = false;
        result.error = QDir::toNativeSeparators(backup) + QStringLiteral(": ") + reason;
        return result;
    }
    // The copy is as private as the roster (a 0640 roster's copy is not 0644).
    const QFileDevice::Permissions permissions = QFileInfo(file).permissions();
    if (QFileInfo(backup).permissions() != permissions)
        QFile::setPermissions(backup, permissions);
    result.written = true;
    result.backup = backup;
    return result;
}

} // namespace taviro
