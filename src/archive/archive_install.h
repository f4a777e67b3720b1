#pragma once
// Installs what a plan chose: the archive is unpacked (or the folder's files
// copied) into a temporary folder inside the engine folder, then each item is
// moved into place with one rename per unit (a character's folder, a stage's file). A failure or a
// cancel before the last rename leaves the engine folder as it was: renames
// already done are undone and the temporary folder goes. Replace moves the
// old folder or file aside (never deletes it). Nothing unpacked is run, and
// no file gets a run bit from the archive.

#include "archive/install_plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace taviro {

struct InstallResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
    QStringList moved_aside; // engine-relative, where Replace put the old ones
    // The roster rows to add, in plan order.
    std::vector<std::pair<RosterSection, QString>> rows;
};

// Told how many bytes are unpacked out of the total; returns false to cancel.
using InstallProgress = std::function<bool(qint64 done, qint64 total)>;

// `archive` names the archive file the plan was made from.
InstallResult install_plan(const QString& archive, const InstallPlan& plan, const QString& engine_folder,
                           const InstallProgress& progress = {});
// The same from archive bytes.
InstallResult install_plan(const QByteArray& archive, const InstallPlan& plan, const QString& engine_folder,
                           const InstallProgress& progress = {});
// From the folder the plan was made from (read_folder_listing): its files
// are copied, the folder is left as it was.
InstallResult install_plan_from_folder(const QString& folder, const InstallPlan& plan, const QString& engine_folder,
                                       const InstallProgress& progress = {});

} // namespace taviro
