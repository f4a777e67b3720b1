#pragma once
// A folder dropped on the window, read the way an archive is read: its files
// under safe relative paths that begin with the folder's own name, the
// entries left out with the reason (links of any kind are never followed,
// special files are not copied), and the same limits on count and size. The
// plan and the installation then treat it like an archive.

#include "archive/archive_listing.h"

namespace taviro {

ArchiveListing read_folder_listing(const QString& folder, const ArchiveLimits& limits = {}, const ArchiveProgress& progress = {});

// `inner` is `folder` or lies inside it (both resolved on disk).
bool folder_holds(const QString& folder, const QString& inner);

} // namespace taviro
