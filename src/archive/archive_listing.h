#pragma once
// What an archive holds, read with libarchive before anything is written: the
// entries that may be installed, each under a safe relative path, and the
// entries that are refused with the reason. The whole archive is read once
// (every byte unpacked and counted), so a damaged or password-protected
// archive and an archive bomb are found here, before the disk is touched.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace taviro {

// Limits on what one archive may unpack to.
struct ArchiveLimits {
    qint64 max_total_bytes = qint64(2) << 30; // all entries together
    qint64 max_entries = 20000;
    // Unpacked bytes per archive byte; checked once more than ratio_floor
    // bytes are unpacked, so small files of zeros stay welcome.
    qint64 max_ratio = 100;
    qint64 ratio_floor = qint64(64) << 20;
    qint64 max_def_bytes = qint64(1) << 20; // a definition file kept for reading
};

enum class ArchiveEntryType { File, Folder };

struct ArchiveEntry {
    int index = 0;       // the entry's place in the archive (headers in order)
    QString path;        // relative, "/"-separated, no "." or ".." parts
    ArchiveEntryType type = ArchiveEntryType::File;
    qint64 size = 0;     // bytes unpacked
    QByteArray def_bytes; // the content of a .def file (others: empty)
};

struct RefusedEntry {
    QString name;   // as named in the archive
    QString reason; // shown to the player
};

struct ArchiveListing {
    std::vector<ArchiveEntry> entries;
    std::vector<RefusedEntry> refused;
    qint64 archive_bytes = 0; // size of the archive itself
    qint64 total_bytes = 0;   // unpacked size of the accepted entries
    QString name_code_page;   // the legacy code page names were read in (empty: UTF-8)
    QString error;            // not empty: nothing of the archive can be installed
    bool cancelled = false;
    bool from_folder = false; // read from a folder on disk (read_folder_listing)
};

// Told how far the reading is (bytes of the archive consumed out of its
// size); returns false to stop.
using ArchiveProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads an archive file or archive bytes. `name_code_page`: the code page to
// read names in that are not UTF-8 (empty: guessed from the names).
ArchiveListing read_archive_listing(const QString& path, const ArchiveLimits& limits = {},
                                    const ArchiveProgress& progress = {}, const QString& name_code_page = {});
ArchiveListing read_archive_listing(const QByteArray& bytes, const ArchiveLimits& limits = {},
                                    const ArchiveProgress& progress = {}, const QString& name_code_page = {});

// The safe relative form of an entry name, or empty with the reason in
// `reason`: absolute names, drive letters, backslashes, ".." parts, colons,
// control characters and names Windows keeps for devices are refused.
QString safe_entry_path(const QString& name, QString* reason = nullptr);

} // namespace taviro
