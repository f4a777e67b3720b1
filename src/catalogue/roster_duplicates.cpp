/*
 * Finds rows with equal keys in one pass, through a hash from each key to the first row that has
 * it. later_copies then needs no keys: a partner index below the row's own marks a copy.
 */
#include "roster_duplicates.h"

#include <QHash>

namespace taviro {

std::vector<int> duplicate_partners(const std::vector<QString>& keys)
{
    std::vector<int> partners(keys.size(), -1);
    QHash<QString, int> first;
    first.reserve(qsizetype(keys.size()));
    for (size_t r = 0; r < keys.size(); ++r) {
        if (keys[r].isEmpty())
            continue;
        const auto it = first.constFind(keys[r]);
        if (it == first.constEnd()) {
            first.insert(keys[r], int(r));
            continue;
        }
        partners[r] = *it;
        // Set only once, so keys a, b, a, a give 2, -1, 0, 0.
        if (partners[size_t(*it)] < 0)
            partners[size_t(*it)] = int(r);
    }
    return partners;
}

std::vector<int> later_copies(const std::vector<int>& partners, const std::vector<bool>& is_slot)
{
    std::vector<int> out;
    for (size_t r = 0; r < partners.size(); ++r)
        if (partners[r] >= 0 && size_t(partners[r]) < r && !(r < is_slot.size() && is_slot[r]))
            out.push_back(int(r));
    return out;
}

} // namespace taviro
