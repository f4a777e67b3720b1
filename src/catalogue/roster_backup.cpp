#include "roster_backup.h"

#include "common/file_io.h"

#include <QDir>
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
    if (!write_file_atomic(backup, *bytes, &reason)) {
        result.ok = false;
        result.error = QDir::toNativeSeparators(backup) + QStringLiteral(": ") + reason;
        return result;
    }
    result.written = true;
    result.backup = backup;
    return result;
}

} // namespace taviro
