/*
 * Computes new row orders as plain index vectors, without touching a table. Position i of an order
 * holds the old row that moves there, so order[0] = 2 brings row 2 to the top. The move functions
 * turn the selection into flags first, which makes duplicates harmless and drops rows out of
 * range; a negative count gives an empty order.
 */
#include "roster_reorder.h"

#include <algorithm>
#include <numeric>

namespace taviro {

namespace {

std::vector<int> identity(int count)
{
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<char> selection_flags(int count, const std::vector<int>& selected)
{
    std::vector<char> flags(size_t(std::max(count, 0)), 0);
    for (int r : selected)
        if (r >= 0 && r < count)
            flags[size_t(r)] = 1;
    return flags;
}

} // namespace

// Going downwards lets a block move together, and rows already at the top stay: 4 rows with 0, 2
// and 3 selected give 0, 2, 3, 1.
std::vector<int> move_up_order(int count, const std::vector<int>& selected)
{
    std::vector<int> order = identity(count);
    std::vector<char> flags = selection_flags(count, selected);
    for (int r = 1; r < count; ++r) {
        if (flags[size_t(r)] && !flags[size_t(r - 1)]) {
            std::swap(order[size_t(r)], order[size_t(r - 1)]);
            std::swap(flags[size_t(r)], flags[size_t(r - 1)]);
        }
    }
    return order;
}

std::vector<int> move_down_order(int count, const std::vector<int>& selected)
{
    std::vector<int> order = identity(count);
    std::vector<char> flags = selection_flags(count, selected);
    for (int r = count - 2; r >= 0; --r) {
        if (flags[size_t(r)] && !flags[size_t(r + 1)]) {
            std::swap(order[size_t(r)], order[size_t(r + 1)]);
            std::swap(flags[size_t(r)], flags[size_t(r + 1)]);
        }
    }
    return order;
}

// `before` counts rows of the old order: 5 rows, 1 and 3 selected, before 4, give 0, 2, 1, 3, 4.
std::vector<int> move_before_order(int count, const std::vector<int>& selected, int before)
{
    const std::vector<char> flags = selection_flags(count, selected);
    before = std::clamp(before, 0, std::max(count, 0));
    std::vector<int> order;
    order.reserve(size_t(std::max(count, 0)));
    const auto add_unselected = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            if (!flags[size_t(r)])
                order.push_back(r);
    };
    add_unselected(0, before);
    for (int r = 0; r < count; ++r)
        if (flags[size_t(r)])
            order.push_back(r);
    add_unselected(before, count);
    return order;
}

// Applies an order of some rows to the full list: count 5, slots 1, 3, 4 and order 2, 0, 1 give 0,
// 4, 2, 1, 3.
std::vector<int> spread_order(int count, const std::vector<int>& slots, const std::vector<int>& order)
{
    std::vector<int> full = identity(count);
    for (size_t k = 0; k < slots.size() && k < order.size(); ++k) {
        const int to = slots[k];
        const int from = order[k];
        if (to >= 0 && to < count && from >= 0 && size_t(from) < slots.size())
            full[size_t(to)] = slots[size_t(from)];
    }
    return full;
}

bool is_identity(const std::vector<int>& order)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != int(i))
            return false;
    return true;
}

bool is_permutation_of(const std::vector<int>& order, int count)
{
    if (count < 0 || order.size() != size_t(count))
        return false;
    std::vector<char> seen(size_t(count), 0);
    for (int r : order) {
        if (r < 0 || r >= count || seen[size_t(r)])
            return false;
        seen[size_t(r)] = 1;
    }
    return true;
}

} // namespace taviro
