#pragma once
// What each roster entry is and what it is called: the rows of the
// Characters and Stages tables. Thread-safe as long as the resolver is not
// shared, so start-up can work it out before the window has painted.

#include "catalogue/roster_document.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

namespace taviro {

class RosterResolver;

// Rows worked out before the engine folder's listing was there: `done`
// tells which of `rows` are.
struct EarlyRows {
    std::vector<RosterRowInfo> rows;
    std::vector<bool> done;
};

// A stored name (`overrides`, keyed by normalised path) wins; otherwise the
// name inside the definition file the resolver finds (files read side by
// side), else a name made from the path. Placeholders and filler rows show
// as they are written. Rows in `early` (for these paths) are taken as they
// are; it is emptied.
std::vector<RosterRowInfo> describe_roster_entries(RosterSection section, const QStringList& paths, RosterResolver& resolver,
                                                   const OrderedStringMap& overrides, const QString& code_page,
                                                   EarlyRows* early = nullptr);

// While the engine folder is still being listed, on one thread, in order:
// the rows describe_roster_entries gives to the entries that need no listing
// (RosterResolver::character_as_written, stage_as_written). Stops once
// `stop` is set; the rows not worked out are left to describe_roster_entries.
void describe_entries_found_as_written(RosterSection section, const QStringList& paths, const RosterResolver& resolver,
                                       const OrderedStringMap& overrides, const QString& code_page,
                                       const std::atomic<bool>& stop, EarlyRows& early);

} // namespace taviro
