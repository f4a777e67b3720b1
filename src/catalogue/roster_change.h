#pragma once
// One roster edit as undo and redo see it: the run of the file's lines it
// changed (before and after, byte for byte), the table rows standing for
// them, and the display names it gave or dropped. Going back puts the old
// lines in place of the new ones and the file reads as it did; every line
// outside the run stays untouched. Steps are undone last first, so each one
// finds the file exactly as it left it.

#include "catalogue/roster_document.h"
#include "catalogue/roster_table_model.h"
#include "common/ordered_map.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace taviro {

struct RosterChange {
    // Lines from `at` on: `before` were there, `after` took their place.
    size_t at = 0;
    std::vector<RosterLine> before;
    std::vector<RosterLine> after;
    // A section's rows from `first` on, before and after.
    struct Rows {
        int first = 0;
        std::vector<RosterRowInfo> before;
        std::vector<RosterRowInfo> after;
        bool empty() const { return before.empty() && after.empty(); }
    };
    Rows rows[2];
    // A display name the edit set or dropped (by normalised path).
    struct Name {
        RosterSection section = RosterSection::Characters;
        QString key;
        std::optional<QString> before;
        std::optional<QString> after;
        bool given_before = false;
        bool given_after = false;
    };
    std::vector<Name> names;

    bool changes_lines() const { return !before.empty() || !after.empty(); }
    bool empty() const { return !changes_lines() && rows[0].empty() && rows[1].empty() && names.empty(); }
};

// The state an edit starts from: kept before it, compared after it.
struct RosterState {
    std::vector<RosterLine> lines;
    std::vector<size_t> entries[2];
    std::vector<RosterRowInfo> rows[2];
    OrderedStringMap names[2];
    QSet<QString> given[2];
};

bool same_row_info(const RosterRowInfo& a, const RosterRowInfo& b);
// What changed from `before` to `after`: the shortest run of lines that
// differs, and the rows around it (widened to rows whose name changed).
RosterChange roster_change_between(const RosterState& before, const RosterState& after);

} // namespace taviro
