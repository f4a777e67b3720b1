#pragma once
// One archive opened for reading with libarchive: the formats players share
// (zip, 7z, rar 4 and 5, tar with any compression), one header after the
// other. Used by the listing and by the installation, which read the same
// archive the same way.

#include <QByteArray>
#include <QString>

struct archive;
struct archive_entry;

namespace taviro {

class ArchiveStream {
public:
    explicit ArchiveStream(const QString& path);
    explicit ArchiveStream(const QByteArray& bytes); // the bytes must outlive the stream
    ~ArchiveStream();
    ArchiveStream(const ArchiveStream&) = delete;
    ArchiveStream& operator=(const ArchiveStream&) = delete;

    // Empty when open; else why the archive cannot be read.
    QString open_error() const { return open_error_; }
    enum class Next { Entry, End, Failed };
    Next next();
    archive_entry* entry() const { return entry_; }
    // Reads the current entry's data; 0 at its end, negative on failure.
    long long read(char* buffer, size_t size);
    // Archive bytes consumed so far and the archive's size.
    qint64 consumed() const;
    qint64 size() const { return size_; }
    // The message for the last failure, in the player's language.
    QString failure() const;
    // The current entry's name as the archive stores it: `unicode` when it
    // is stored as Unicode (the bytes are then UTF-8), else the bytes as
    // written, in whatever code page the archive was made in. The caller
    // decodes those; libarchive's own conversion follows the C library's
    // locale and differs between systems.
    QByteArray name(bool* unicode) const;

private:
    void open_with(int result);

    archive* archive_ = nullptr;
    archive_entry* entry_ = nullptr;
    qint64 size_ = 0;
    QString open_error_;
};

} // namespace taviro
