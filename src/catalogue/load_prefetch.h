#pragma once
// Everything Load All reads from disk (the listing of the engine folder, the
// roster, the names inside the definition files), gathered on a thread of its
// own. Start-up begins it before building the window, so the disk and the
// window are worked on side by side; its own Load All then takes the result.

#include "catalogue/roster_document.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"
#include "common/tree_listing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace taviro {

// The roster file of an engine folder, empty when it has none.
QString find_roster_file(const QString& engine_folder);

struct LoadPrefetch {
    QString engine_folder;
    QString code_page_choice; // the roster's code page as the user chose it
    TreeListing tree;
    QString roster_path;             // empty: no roster file
    std::optional<QByteArray> roster; // its bytes; none when it could not be read
    QString roster_error;            // why not
    // The roster read into a document (belongs to the main thread).
    std::unique_ptr<RosterDocument> document;
    // Each section's entries as the roster document gives them, and their rows.
    std::array<QStringList, 2> paths;
    std::array<std::vector<RosterRowInfo>, 2> rows;
};

// `char_names` and `stage_names`: the stored display names (they win over
// the files, whose names are then not read).
LoadPrefetch prefetch_load(const QString& engine_folder, const QString& code_page_choice, const OrderedStringMap& char_names,
                           const OrderedStringMap& stage_names);

} // namespace taviro
