#pragma once
// New orders of a list when some of its rows move. An order lists, for each
// new position, the old position of the row that now stands there.

#include <vector>

namespace taviro {

// Each selected row changes place with the unselected row above it (below it
// for move_down); a selected block at the edge stays.
std::vector<int> move_up_order(int count, const std::vector<int>& selected);
std::vector<int> move_down_order(int count, const std::vector<int>& selected);
// The selected rows, in their order, go before row `before` (count: to the
// end); the other rows keep their order.
std::vector<int> move_before_order(int count, const std::vector<int>& selected, int before);

// An order of the rows standing in `slots` (positions in a longer list of
// `count` rows), applied to that list: the rows in the slots change places,
// every other row stays where it is.
std::vector<int> spread_order(int count, const std::vector<int>& slots, const std::vector<int>& order);

bool is_identity(const std::vector<int>& order);
// Each of 0 .. count-1 exactly once.
bool is_permutation_of(const std::vector<int>& order, int count);

} // namespace taviro
