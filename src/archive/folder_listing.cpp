/*
 * Walks a folder on disk and fills the same ArchiveListing that reading an archive gives.
 * read_folder_listing checks the root and hands the listing to a FolderWalk, which goes down depth
 * first, sorts entries into accepted and refused, and ends the whole walk on a limit or a cancel.
 * Such a stop is told through the listing's error or cancelled field, with the entries gathered so
 * far left in it. folder_holds is a separate check on two paths and shares nothing with the walk.
 */
#include "archive/folder_listing.h"

#include "i18n/translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace taviro {

namespace {

bool ends_with_def(const QString& name)
{
    return name.size() > 4 && name.endsWith(QLatin1String(".def"), Qt::CaseInsensitive);
}

class FolderWalk {
public:
    FolderWalk(ArchiveListing& listing, const ArchiveLimits& limits, const ArchiveProgress& progress)
        : listing_(listing)
        , limits_(limits)
        , progress_(progress)
    {
    }

    // Lists `dir`, whose entries are named `rel`/<name>; false to stop.
    bool visit(const QString& dir, const QString& rel)
    {
        const QFileInfoList infos =
            QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& info : infos) {
            const QString name = rel + QLatin1Char('/') + info.fileName();
            // Refused entries count too, and count_ runs on through the recursion, so the limit
            // holds for the whole tree: with 20000, the 20001st entry ends the walk.
            if (++count_ > limits_.max_entries) {
                listing_.error = t(QStringLiteral("folder_too_many"), {{QStringLiteral("count"), QString::number(limits_.max_entries)}});
                return false;
            }
            // The total is not known before the walk ends, so the callback gets 0 of 0 and serves
            // here only to cancel.
            if (progress_ && !progress_(0, 0)) {
                listing_.cancelled = true;
                return false;
            }
            QString reason;
            if (safe_entry_path(name, &reason) != name) {
                listing_.refused.push_back({name, reason});
                continue;
            }
            // A link leads anywhere, maybe out of the folder: never followed.
            if (info.isSymLink() || info.isJunction()) {
                // Settled before isDir() and isFile() are asked, as both look through a symbolic
                // link at its target.
                listing_.refused.push_back({name, t(QStringLiteral("archive_refused_link"))});
                continue;
            }
            // On a disk that tells letter case apart, "A.def" and "a.def" can lie side by side;
            // the one visited first is kept.
            const QString lower = name.toLower();
            if (seen_.contains(lower)) {
                listing_.refused.push_back({name, t(QStringLiteral("archive_refused_twice"))});
                continue;
            }
            seen_.insert(lower);
            ArchiveEntry entry;
            entry.index = int(listing_.entries.size());
            entry.path = name;
            if (info.isDir()) {
                entry.type = ArchiveEntryType::Folder;
                listing_.entries.push_back(entry);
                if (!visit(info.filePath(), name))
                    return false;
                continue;
            }
            if (!info.isFile()) {
                listing_.refused.push_back({name, t(QStringLiteral("archive_refused_special"))});
                continue;
            }
            entry.size = info.size();
            listing_.total_bytes += entry.size;
            // Checked before the file is read or listed. The message gives the limit in MiB, 2048
            // for the default.
            if (listing_.total_bytes > limits_.max_total_bytes) {
                listing_.error = t(QStringLiteral("folder_too_large"), {{QStringLiteral("size"), QString::number(limits_.max_total_bytes >> 20)}});
                return false;
            }
            if (ends_with_def(name) && entry.size <= limits_.max_def_bytes) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    entry.def_bytes = file.read(limits_.max_def_bytes + 1);
            }
            listing_.entries.push_back(std::move(entry));
        }
        return true;
    }

private:
    ArchiveListing& listing_;
    const ArchiveLimits& limits_;
    const ArchiveProgress& progress_;
    qint64 count_ = 0;
    QSet<QString> seen_;
};

} // namespace

ArchiveListing read_folder_listing(const QString& folder, const ArchiveLimits& limits, const ArchiveProgress& progress)
{
    ArchiveListing listing;
    listing.from_folder = true;
    // cleanPath drops a trailing slash, so "/a/kfm/" still gives the name "kfm". A root such as
    // "/" has no name to put the entries under and is an error.
    const QFileInfo root(QDir::cleanPath(folder));
    const QString name = root.fileName();
    QString reason;
    if (!root.isDir() || name.isEmpty() || safe_entry_path(name, &reason) != name) {
        listing.error = t(QStringLiteral("folder_unreadable"), {{QStringLiteral("name"), QDir::toNativeSeparators(folder)}});
        return listing;
    }
    FolderWalk walk(listing, limits, progress);
    walk.visit(root.absoluteFilePath(), name);
    listing.archive_bytes = listing.total_bytes;
    return listing;
}

bool folder_holds(const QString& folder, const QString& inner)
{
    // Empty when the path does not exist, which makes the answer false. The slash added below
    // keeps "/a/kfm2" from passing as inside "/a/kfm".
    const QString outer = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(inner).canonicalFilePath();
    if (outer.isEmpty() || path.isEmpty())
        return false;
    // Canonical paths name each folder one way: links resolved, the letter
    // case as on disk.
    return path == outer || path.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

} // namespace taviro
