#pragma once
// A copy of the roster file as it was before the program first rewrote it:
// select.def.bak beside select.def, replacing an older copy in one step.

#include <QString>

namespace taviro {

QString backup_path_for(const QString& file);

struct BackupResult {
    bool ok = true;
    bool written = false; // false: there was no file to keep
    QString backup;       // the backup's path (written)
    QString error;        // why it could not be kept (!ok)
};

// Copies the file's bytes as they are on disk into its backup.
BackupResult keep_backup(const QString& file);

} // namespace taviro
