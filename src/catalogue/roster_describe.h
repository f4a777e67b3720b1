#pragma once
// What each roster entry is and what it is called: the rows of the
// Characters and Stages tables. Thread-safe as long as the resolver is not
// shared, so start-up can work it out before the window has painted.

#include "catalogue/roster_document.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

class RosterResolver;

// A stored name (`overrides`, keyed by normalised path) wins; otherwise the
// name inside the definition file the resolver finds (files read side by
// side), else a name made from the path. Placeholders and filler rows show
// as they are written.
std::vector<RosterRowInfo> describe_roster_entries(RosterSection section, const QStringList& paths, RosterResolver& resolver,
                                                   const OrderedStringMap& overrides, const QString& code_page);

} // namespace taviro
