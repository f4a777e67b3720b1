/*
 * Reads an archive to its end without writing to disk and turns it into a list of entries that an
 * install can be planned from. read_listing() works in two passes: the first takes the headers and
 * unpacks file data to count it against the limits, the second decodes names and drops refused
 * entries. The split is needed because legacy names are decoded with one code page guessed from
 * all of them. Errors and cancels return during the first pass, so such a listing has no entries,
 * while a refusal in the second costs just that entry.
 */
#include "archive/archive_listing.h"

#include "archive/archive_stream.h"
#include "common/text_codec.h"
#include "common/text_encoding.h"
#include "i18n/translations.h"

#include <QSet>
#include <archive.h>
#include <archive_entry.h>

namespace taviro {

namespace {

QString tr_key(const char* key, const QString& name = {})
{
    return name.isEmpty() ? t(QString::fromLatin1(key)) : t(QString::fromLatin1(key), {{QStringLiteral("name"), name}});
}

bool is_device_name(const QString& part)
{
    // Windows can take a device name with an extension for the device itself, so the part before
    // the first dot decides: con.txt gives CON and nul.tar.gz gives NUL.
    const QString base = part.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QSet<QString> names = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
                                        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (names.contains(base))
        return true;
    // Four characters exactly: com1.def is caught, com10.def and comet.def are not.
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
        && base[3].isDigit();
}

// One header as read, before names are decoded.
struct RawEntry {
    // Position among all headers, refused ones included; the installer finds the entry again by
    // counting in the same way.
    int index = 0;
    QByteArray name;     // UTF-8 when `unicode`, else the bytes as stored
    bool unicode = true;
    enum Kind { File, Folder, Link, Special } kind = File;
    qint64 size = 0;
    QByteArray def_bytes;
    bool is_def = false;
};

bool ends_with_def(const QByteArray& name)
{
    // A name that is nothing but .def does not count. The test works on stored bytes because names
    // are not decoded yet.
    return name.size() > 4 && name.right(4).toLower() == ".def";
}

ArchiveListing read_listing(ArchiveStream& stream, const ArchiveLimits& limits, const ArchiveProgress& progress,
                            const QString& name_code_page)
{
    ArchiveListing listing;
    listing.archive_bytes = stream.size();
    if (!stream.open_error().isEmpty()) {
        listing.error = stream.open_error();
        return listing;
    }
    std::vector<RawEntry> raws;
    qint64 unpacked = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (int index = 0;; ++index) {
        const ArchiveStream::Next n = stream.next();
        if (n == ArchiveStream::Next::End)
            break;
        if (n == ArchiveStream::Next::Failed) {
            listing.error = stream.failure();
            return listing;
        }
        // Tested once a further header has arrived, so exactly max_entries are allowed: with a
        // limit of 3, the header at index 3 is the fourth and ends the read.
        if (index >= limits.max_entries) {
            listing.error = t(QStringLiteral("archive_too_many"), {{QStringLiteral("count"), QString::number(limits.max_entries)}});
            return listing;
        }
        archive_entry* e = stream.entry();
        if (archive_entry_is_encrypted(e)) {
            listing.error = t(QStringLiteral("archive_password"));
            return listing;
        }
        RawEntry r;
        r.index = index;
        r.name = stream.name(&r.unicode);
        const mode_t type = archive_entry_filetype(e);
        // The hard link test is needed beside the type, because a hard link's header may carry a
        // regular file's type.
        if (archive_entry_hardlink(e) || type == AE_IFLNK)
            r.kind = RawEntry::Link;
        else if (type == AE_IFDIR)
            r.kind = RawEntry::Folder;
        else if (type == AE_IFREG || type == 0)
            r.kind = RawEntry::File;
        else
            r.kind = RawEntry::Special;
        if (r.kind == RawEntry::File) {
            r.is_def = ends_with_def(r.name);
            // Data is read to the end even when it is not kept. The size is counted from the bytes
            // themselves and not taken from the header, and the installer later expects exactly
            // this count.
            for (;;) {
                const long long got = stream.read(buffer.data(), size_t(buffer.size()));
                if (got < 0) {
                    listing.error = stream.failure();
                    return listing;
                }
                if (got == 0)
                    break;
                r.size += got;
                unpacked += got;
                // A definition file that goes over the limit stops being collected but is still
                // counted in full.
                if (r.is_def && r.size <= limits.max_def_bytes)
                    r.def_bytes.append(buffer.constData(), qsizetype(got));
                if (unpacked > limits.max_total_bytes) {
                    listing.error = t(QStringLiteral("archive_too_large"),
                                      {{QStringLiteral("size"), QString::number(limits.max_total_bytes >> 20)}});
                    return listing;
                }
                // The ratio is tested once ratio_floor is passed, so a small archive that packs
                // well is let through. The division drops the remainder: with a max_ratio of 100,
                // 1000 archive bytes may yield 100,999 but not 101,000. max() avoids a division by
                // zero.
                if (unpacked > limits.ratio_floor && unpacked / std::max<qint64>(1, listing.archive_bytes) > limits.max_ratio) {
                    listing.error = t(QStringLiteral("archive_bomb"));
                    return listing;
                }
                // Asked after each block, so that one huge file can be cancelled midway; the call
                // after the loop also covers entries without data.
                if (progress && !progress(stream.consumed(), stream.size())) {
                    listing.cancelled = true;
                    return listing;
                }
            }
            // A cut-off definition file could pass for a whole one, so none of it is kept; the
            // entry still has its true size.
            if (r.size > limits.max_def_bytes)
                r.def_bytes.clear();
        }
        if (progress && !progress(stream.consumed(), stream.size())) {
            listing.cancelled = true;
            return listing;
        }
        raws.push_back(std::move(r));
    }

    // Stored bytes that are not UTF-8 come from a legacy code page, the same
    // one for the whole archive: guessed from all of them together, with
    // the program's own converters (the same on every system).
    QByteArray legacy;
    // Names that are valid UTF-8 without being marked so stay out of the sample, and are decoded
    // as UTF-8 below.
    for (const RawEntry& r : raws)
        if (!r.unicode && !is_valid_utf8(r.name))
            legacy += r.name + '\n';
    if (!legacy.isEmpty())
        listing.name_code_page = guess_encoding(legacy, name_code_page).code_page;

    // Lower case, because a file system that ignores case would put Data/a.def and data/A.def in
    // the same place.
    QSet<QString> links;   // lower-cased paths of refused links
    QSet<QString> files;   // lower-cased paths of accepted files
    QSet<QString> folders; // lower-cased folders holding accepted entries
    for (RawEntry& r : raws) {
        const QString name = r.unicode || is_valid_utf8(r.name) ? QString::fromUtf8(r.name)
                                                                : decode_with(r.name, listing.name_code_page);
        QString reason;
        const QString path = safe_entry_path(name, &reason);
        if (path.isEmpty()) {
            // No reason means the name had no real parts, as with ./ for the archive's root; it is
            // skipped without being reported.
            if (!reason.isEmpty())
                listing.refused.push_back({name, reason});
            continue;
        }
        const QString lower = path.toLower();
        if (r.kind == RawEntry::Link) {
            // Remembered although refused, so that later entries below this path are refused as
            // well.
            links.insert(lower);
            listing.refused.push_back({name, tr_key("archive_refused_link")});
            continue;
        }
        if (r.kind == RawEntry::Special) {
            listing.refused.push_back({name, tr_key("archive_refused_special")});
            continue;
        }
        // Through a link, or a file where another entry has a folder (or
        // the reverse): refused rather than guessed at.
        bool through_link = false;
        bool clash = false;
        // Tries each folder above the entry: for a/b/c.def that is a, then a/b.
        for (qsizetype slash = lower.indexOf(QLatin1Char('/')); slash >= 0; slash = lower.indexOf(QLatin1Char('/'), slash + 1)) {
            const QString parent = lower.left(slash);
            through_link = through_link || links.contains(parent);
            clash = clash || files.contains(parent);
        }
        if (through_link) {
            listing.refused.push_back({name, tr_key("archive_refused_through_link")});
            continue;
        }
        if (r.kind == RawEntry::Folder) {
            // A folder may be listed twice or after its own files; it clashes just with a file at
            // its path or above it.
            if (clash || files.contains(lower)) {
                listing.refused.push_back({name, tr_key("archive_refused_twice")});
                continue;
            }
        } else if (clash || files.contains(lower) || folders.contains(lower)) {
            listing.refused.push_back({name, tr_key("archive_refused_twice")});
            continue;
        }
        // Recorded after the checks, so that a refused entry leaves no folder names behind to
        // block a later file.
        for (qsizetype slash = lower.indexOf(QLatin1Char('/')); slash >= 0; slash = lower.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(lower.left(slash));
        ArchiveEntry entry;
        entry.index = r.index;
        entry.path = path;
        if (r.kind == RawEntry::Folder) {
            entry.type = ArchiveEntryType::Folder;
            folders.insert(lower);
        } else {
            entry.type = ArchiveEntryType::File;
            entry.size = r.size;
            entry.def_bytes = std::move(r.def_bytes);
            files.insert(lower);
            // Refused files counted towards the limits but are left out of this sum.
            listing.total_bytes += r.size;
        }
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

} // namespace

QString safe_entry_path(const QString& name, QString* reason)
{
    auto refuse = [reason](const char* key) {
        if (reason)
            *reason = t(QString::fromLatin1(key));
        return QString();
    };
    if (reason)
        reason->clear();
    // Windows reads a backslash as a separator, so parts divided by one would escape the split on
    // / below.
    if (name.contains(QLatin1Char('\\')))
        return refuse("archive_refused_backslash");
    if (name.startsWith(QLatin1Char('/')))
        return refuse("archive_refused_absolute");
    // Catches C:a.def as well as C:/a.def.
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return refuse("archive_refused_drive");
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Refused wherever it stands, even in a/../b. It comes before the test for a trailing dot,
        // so that the reason given is the exact one.
        if (part == QLatin1String(".."))
            return refuse("archive_refused_parent");
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"<>:\"|?*").contains(c))
                return refuse("archive_refused_name");
        // Windows drops trailing dots and spaces, so two names that differ here could land on one
        // file without the clash checks noticing.
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')) || is_device_name(part))
            return refuse("archive_refused_name");
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

ArchiveListing read_archive_listing(const QString& path, const ArchiveLimits& limits, const ArchiveProgress& progress,
                                    const QString& name_code_page)
{
    ArchiveStream stream(path);
    // An archive that could not be opened needs no test here: read_listing() passes the stream's
    // open error on in the listing.
    return read_listing(stream, limits, progress, name_code_page);
}

ArchiveListing read_archive_listing(const QByteArray& bytes, const ArchiveLimits& limits, const ArchiveProgress& progress,
                                    const QString& name_code_page)
{
    ArchiveStream stream(bytes);
    return read_listing(stream, limits, progress, name_code_page);
}

} // namespace taviro
