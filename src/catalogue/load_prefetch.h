#pragma once
// Everything Load All reads from disk (the listing of the engine folder, the
// roster, the names inside the definition files), gathered on a thread of its
// own. Start-up begins it before building the window, so the disk and the
// window are worked on side by side; its own Load All then takes the result.

#include "catalogue/roster_document.h"
#include "catalogue/roster_location.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"
#include "common/tree_listing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace taviro {


struct LoadPrefetch {
    QString engine_folder;
    QString code_page_choice; // the roster's code page as the user chose it
    TreeListing tree;
    QString roster_path;             // empty: no roster file
    QStringList roster_case_variants; // names beside it that differ only in letter case
    std::optional<QByteArray> roster; // its bytes; none when it could not be read
    QString roster_error;            // why not
    // The roster read into a document (belongs to the main thread).
    std::unique_ptr<RosterDocument> document;
    // Each section's rows, and a fingerprint of the entries they were worked
    // out for (paths_fingerprint of the document's paths), so that the rows
    // are applied to the same entries only; the paths themselves are not kept.
    std::array<quint64, 2> paths_fingerprint{};
    std::array<std::vector<RosterRowInfo>, 2> rows;
};

// Order matters: the same paths in another order give another fingerprint.
quint64 paths_fingerprint(const QStringList& paths);

// What the names depend on, known once the settings file is read.
struct LoadPrefetchInputs {
    QString engine_folder;
    QString code_page_choice;
    // The stored display names (they win over the files, which are then not read).
    OrderedStringMap char_names;
    OrderedStringMap stage_names;
};

// Reads everything for `inputs` (Load All).
LoadPrefetch prefetch_load(const LoadPrefetchInputs& inputs);

// The same begun before the settings file is read: `engine_folder` is listed
// (on up to `walk_threads` threads, 0: one per core) and its roster read at
// once, the rest waits for `inputs`. When they name another folder, the
// result stops there (Load All then reads itself).
LoadPrefetch prefetch_load(const QString& engine_folder, std::shared_future<LoadPrefetchInputs> inputs, int walk_threads = 0);

} // namespace taviro
