/*
 * Copies the chosen files into a staging folder and then renames them into the engine folder,
 * keeping a log of the renames so that a failure can be rolled back. The public functions differ
 * in the Stager they build, one reading an archive stream and one reading a folder; install() runs
 * it and does the checks and moves around it. Both kinds feed stage_file(), which compares the
 * bytes that arrive with the planned size. The order of staging, last cancel check and renames has
 * to stay, because existing engine files are not touched until staging has succeeded.
 */
#include "archive/archive_install.h"

#include "archive/archive_stream.h"
#include "archive/folder_listing.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>

namespace taviro {

namespace {

// Every rename done so far, undone in reverse on a failure, and the folders
// created for them, removed when empty again.
class Moves {
public:
    explicit Moves(const QString& engine)
        : engine_(engine)
    {
    }
    bool move(const QString& from, const QString& to, QString* error)
    {
        // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
        // An occupied target stops the move instead of being overwritten.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            *error = t(QStringLiteral("archive_target_appeared"), {{QStringLiteral("path"), QDir::toNativeSeparators(to)}});
            return false;
        }
        // Parents made before a failure here are already in created_, so the caller's undo() takes
        // them away too.
        if (!make_parents(to) || !QDir().rename(from, to)) {
            *error = t(QStringLiteral("archive_move_failed"), {{QStringLiteral("path"), QDir::toNativeSeparators(to)}});
            return false;
        }
        // Logged after the rename has succeeded, so undo() does not try to reverse a move that
        // never happened.
        done_.push_back({from, to});
        return true;
    }
    void undo()
    {
        // Last rename first: with Replace, the new folder must leave its place before the old one
        // can return to it.
        for (auto it = done_.rbegin(); it != done_.rend(); ++it)
            QDir().rename(it->second, it->first);
        // Deepest folder first, since parents were logged before their children. rmdir() refuses a
        // folder that is not empty, so one that has gained other content stays.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            QDir().rmdir(*it);
        done_.clear();
        created_.clear();
    }

private:
    // Creates the missing folders above `path` and logs them. For chars/a/a.def in an engine
    // folder without chars, it climbs from chars/a to chars, collects both and makes chars first.
    bool make_parents(const QString& path)
    {
        QStringList missing;
        for (QString dir = QFileInfo(path).absolutePath(); !QFileInfo(dir).isDir(); dir = QFileInfo(dir).absolutePath()) {
            // Climbing up to the engine folder without meeting an existing one means the engine
            // folder itself is gone. It is not created again, and this test also ends the loop.
            if (dir.size() <= engine_.size())
                return false;
            missing.prepend(dir);
        }
        for (const QString& dir : missing) {
            if (!QDir().mkdir(dir))
                return false;
            created_ << dir;
        }
        return true;
    }

    // Must be absolute, without a trailing slash and in the same form as the targets given to
    // move(), because make_parents() compares path lengths with it.
    QString engine_;
    std::vector<std::pair<QString, QString>> done_;
    QStringList created_;
};

// The archive index -> target of every file the chosen placements take;
// false when a target is not a plain relative path.
bool chosen_files(const InstallPlan& plan, QHash<int, PlannedFile>& files, qint64& total)
{
    for (const PlanItem& item : plan.items) {
        if (item.choice == PlanChoice::Skip)
            continue;
        for (const PlannedFile& f : item.chosen().files) {
            // safe_entry_path() returns a normalised path unchanged, so a difference means the
            // target needed changing or was refused: chars//a.def comes back as chars/a.def and
            // fails here. An empty target equals its own result and needs the second test.
            if (safe_entry_path(f.target) != f.target || f.target.isEmpty())
                return false;
            // Two items can share an entry. The first one's target is kept and the size is counted
            // once, so `total` matches the bytes that are staged.
            if (!files.contains(f.entry)) {
                files.insert(f.entry, f);
                total += f.size;
            }
        }
    }
    return true;
}

// Where the chosen files come from: unpacks or copies each into the
// temporary folder; false (with the error or cancel in `result`) to stop.
using Stager = std::function<bool(const QHash<int, PlannedFile>& files, const QString& stage_root, qint64 total,
                                  const InstallProgress& progress, InstallResult& result)>;

// Copies `from` into the temporary folder as `f`'s target, checking that
// exactly the size listed arrives; `changed` is the message when not.
bool stage_file(const std::function<long long(char*, size_t)>& read, const PlannedFile& f, const QString& stage_root, qint64& done,
                qint64 total, const InstallProgress& progress, const QString& changed, InstallResult& result)
{
    const QString path = stage_root + QLatin1Char('/') + f.target;
    auto write_failed = [&](const QString& reason) {
        result.error = t(QStringLiteral("archive_write_failed"), {{QStringLiteral("path"), f.target}, {QStringLiteral("reason"), reason}});
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return write_failed(QString());
    // QSaveFile writes under a temporary name until commit(), so an early return below drops the
    // partial file and leaves nothing at `path`.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return write_failed(out.errorString());
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const long long got = read(buffer.data(), size_t(buffer.size()));
        // The reader has already put its own message in `result`.
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += got;
        // More than the listing counted: not what the plan was made from.
        if (size > f.size) {
            result.error = changed;
            return false;
        }
        if (out.write(buffer.constData(), got) != got)
            return write_failed(out.errorString());
        // The caller passes the same counter for each file, so progress runs on across them: after
        // files of 300 and 200 bytes it stands at 500.
        done += got;
        if (progress && !progress(done, total)) {
            result.cancelled = true;
            return false;
        }
    }
    // Too few bytes, say 90 of a planned 100, are a mismatch just as too many are.
    if (size != f.size) {
        result.error = changed;
        return false;
    }
    return out.commit() || write_failed(out.errorString());
}

// The returned Stager holds `stream` by reference, so the stream must outlive the install. It
// reads forward from the first entry, so it needs a freshly opened stream and can run once.
Stager from_archive(ArchiveStream& stream)
{
    return [&stream](const QHash<int, PlannedFile>& files, const QString& stage_root, qint64 total, const InstallProgress& progress,
                     InstallResult& result) {
        if (!stream.open_error().isEmpty()) {
            result.error = stream.open_error();
            return false;
        }
        const QString changed = t(QStringLiteral("archive_changed"));
        qint64 done = 0;
        int written = 0;
        // `index` counts each header, chosen or not, just as the listing did; otherwise files
        // would be paired with the wrong plan entries. With entries 2 and 5 chosen, headers 0 to 5
        // are read and the rest of the archive is left unread.
        for (int index = 0; written < files.size(); ++index) {
            const ArchiveStream::Next n = stream.next();
            if (n != ArchiveStream::Next::Entry) {
                // Reaching the end with chosen entries still to come means the archive no longer
                // matches the plan.
                result.error = n == ArchiveStream::Next::End ? changed : stream.failure();
                return false;
            }
            const auto it = files.constFind(index);
            if (it == files.constEnd())
                continue;
            // Type 0 means the header gave no type; the listing takes that for a file too, so both
            // must agree.
            if (archive_entry_filetype(stream.entry()) != AE_IFREG && archive_entry_filetype(stream.entry()) != 0) {
                result.error = changed;
                return false;
            }
            auto read = [&](char* buffer, size_t size) {
                const long long got = stream.read(buffer, size);
                if (got < 0)
                    result.error = stream.failure();
                return got;
            };
            if (!stage_file(read, *it, stage_root, done, total, progress, changed, result))
                return false;
            ++written;
        }
        return true;
    };
}

// Opens the files by path, in whatever order the hash gives, so entry numbers play no part in
// finding them.
Stager from_folder(const QString& folder)
{
    return [folder](const QHash<int, PlannedFile>& files, const QString& stage_root, qint64 total, const InstallProgress& progress,
                    InstallResult& result) {
        // The listing named each file from the folder's parent.
        const QFileInfo root(QDir::cleanPath(folder));
        // cleanPath() has dropped any trailing slash, so /mods/pack/ gives the parent /mods and
        // not /mods/pack.
        const QString parent = root.absolutePath();
        const QString changed = t(QStringLiteral("folder_changed"));
        qint64 done = 0;
        for (const PlannedFile& f : files) {
            const QString path = parent + QLatin1Char('/') + f.source;
            const QFileInfo info(path);
            // A file that became a link, or one reached through a folder
            // that did, is not what the plan was made from.
            if (info.isSymLink() || info.isJunction() || !info.isFile() || !folder_holds(root.absoluteFilePath(), path)) {
                result.error = changed;
                return false;
            }
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly)) {
                result.error = changed;
                return false;
            }
            auto read = [&](char* buffer, size_t size) {
                const long long got = in.read(buffer, qint64(size));
                if (got < 0)
                    result.error = changed;
                return got;
            };
            if (!stage_file(read, f, stage_root, done, total, progress, changed, result))
                return false;
        }
        return true;
    };
}

InstallResult install(const Stager& stage, const InstallPlan& plan, const QString& engine_folder, const InstallProgress& progress)
{
    InstallResult result;
    const QString engine = QDir(engine_folder).absolutePath();
    QHash<int, PlannedFile> files;
    qint64 total = 0;
    if (!plan.error.isEmpty() || !chosen_files(plan, files, total)) {
        result.error = plan.error.isEmpty() ? t(QStringLiteral("archive_nothing")) : plan.error;
        return result;
    }
    // With nothing to install this counts as a success, and no staging folder is made.
    if (files.isEmpty()) {
        result.ok = true;
        return result;
    }
    // Inside the engine folder, so that the later moves are normally renames within one volume.
    // The destructor removes it with whatever was not moved out, after a success as well as on an
    // early return.
    QTemporaryDir staging(engine + QStringLiteral("/.taviro-install-XXXXXX"));
    if (!staging.isValid()) {
        result.error = t(QStringLiteral("archive_staging_failed"), {{QStringLiteral("reason"), staging.errorString()}});
        return result;
    }
    const QString stage_root = staging.path();
    if (!stage(files, stage_root, total, progress, result))
        return result;
    // The last chance to cancel: the renames below do not call `progress`.
    if (progress && !progress(total, total)) {
        result.cancelled = true;
        return result;
    }

    // Move each item into place: what Replace replaces goes aside first.
    Moves moves(engine);
    for (const PlanItem& item : plan.items) {
        if (item.choice == PlanChoice::Skip)
            continue;
        const Placement& place = item.chosen();
        if (item.choice == PlanChoice::Replace) {
            // existing[i] and aside[i] belong together, so both lists need the same length and
            // order. The old ones go first because move() refuses an occupied target.
            for (qsizetype i = 0; i < item.existing.size(); ++i) {
                QString found = engine + QLatin1Char('/') + item.existing[i];
                if (!moves.move(found, engine + QLatin1Char('/') + item.aside[i], &result.error)) {
                    moves.undo();
                    result.moved_aside.clear();
                    return result;
                }
                result.moved_aside << item.aside[i];
            }
        }
        for (const QString& unit : place.units) {
            const QString from = stage_root + QLatin1Char('/') + unit;
            if (!QFileInfo::exists(from))
                continue; // a file another item installs
            if (!moves.move(from, engine + QLatin1Char('/') + unit, &result.error)) {
                moves.undo();
                result.moved_aside.clear();
                return result;
            }
        }
        // Rows are just collected here; adding them to the roster is left to the caller.
        for (const QString& rel : item.rows_to_add())
            result.rows.emplace_back(item.section, rel);
    }
    result.ok = true;
    return result;
}

} // namespace

InstallResult install_plan(const QString& archive, const InstallPlan& plan, const QString& engine_folder, const InstallProgress& progress)
{
    // Must live until install() returns, as the Stager refers to it.
    ArchiveStream stream(archive);
    return install(from_archive(stream), plan, engine_folder, progress);
}

InstallResult install_plan(const QByteArray& archive, const InstallPlan& plan, const QString& engine_folder, const InstallProgress& progress)
{
    ArchiveStream stream(archive);
    return install(from_archive(stream), plan, engine_folder, progress);
}

InstallResult install_plan_from_folder(const QString& folder, const InstallPlan& plan, const QString& engine_folder,
                                       const InstallProgress& progress)
{
    return install(from_folder(folder), plan, engine_folder, progress);
}

} // namespace taviro
