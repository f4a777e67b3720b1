#pragma once
// Roster rows that name the same definition file ("kfm" and
// "chars/kfm/kfm.def"), found by the file each row resolves to.

#include <QString>
#include <vector>

namespace taviro {

// For each row, the row it repeats: a later copy names the first row with the
// same key, the first row names its first later copy. -1 for a row whose key
// is empty or stands once.
std::vector<int> duplicate_partners(const std::vector<QString>& keys);

// The rows that repeat an earlier row's key, in row order. A row for which
// `is_slot` holds is left out: a placeholder with parameters of its own (a
// "kfm" row with its own stage or music) fills a slot, it is no copy.
std::vector<int> later_copies(const std::vector<int>& partners, const std::vector<bool>& is_slot = {});

} // namespace taviro
