/*
 * Works out what one roster edit changed by comparing the state kept before it with the state
 * after it. Equal lines are trimmed from both ends, and what remains is the run to swap on undo or
 * redo. That run then bounds the table rows to keep, widened where a row's shown data differs
 * although its line does not. Stored names and given marks are compared by key, apart from lines
 * and rows.
 */
#include "roster_change.h"

#include <algorithm>

namespace taviro {

namespace {

// Lengths of the common start and end of two sequences (never overlapping).
template <typename T, typename Same>
std::pair<size_t, size_t> common_ends(const std::vector<T>& a, const std::vector<T>& b, Same same)
{
    const size_t n = std::min(a.size(), b.size());
    size_t head = 0;
    while (head < n && same(a[head], b[head]))
        ++head;
    size_t tail = 0;
    // The tail may not reach into the head, or repeated items would be counted twice. With a = x x
    // and b = x x x the head takes 2, leaving no room for a tail, so the difference is one x added
    // at index 2.
    while (tail < n - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
    return {head, tail};
}

void add_names(RosterChange& change, RosterSection section, const RosterState& before, const RosterState& after)
{
    const int s = int(section);
    const auto note = [&](const QString& key) {
        RosterChange::Name name;
        name.section = section;
        name.key = key;
        if (before.names[s].contains(key))
            name.before = before.names[s].value(key);
        if (after.names[s].contains(key))
            name.after = after.names[s].value(key);
        name.given_before = before.given[s].contains(key);
        name.given_after = after.given[s].contains(key);
        // An absent name is an empty optional, so a stored empty name still differs from none.
        // Keys with the same name and the same mark on both sides are dropped here.
        if (name.before != name.after || name.given_before != name.given_after)
            change.names.push_back(std::move(name));
    };
    // The three passes cover separate sets of keys, so no key is noted twice.
    for (const auto& [key, value] : before.names[s].entries())
        note(key);
    for (const auto& [key, value] : after.names[s].entries())
        if (!before.names[s].contains(key))
            note(key);
    // A given mark without a stored name.
    for (const QString& key : before.given[s] + after.given[s])
        if (!before.names[s].contains(key) && !after.names[s].contains(key))
            note(key);
}

} // namespace

bool same_row_info(const RosterRowInfo& a, const RosterRowInfo& b)
{
    return a.name == b.name && a.kind == b.kind && a.file_rel == b.file_rel && a.tried == b.tried;
}

RosterChange roster_change_between(const RosterState& before, const RosterState& after)
{
    RosterChange change;
    const auto [head, tail] = common_ends(before.lines, after.lines, [](const RosterLine& a, const RosterLine& b) { return a.same_as(b); });
    change.at = head;
    change.before.assign(before.lines.begin() + std::ptrdiff_t(head), before.lines.end() - std::ptrdiff_t(tail));
    change.after.assign(after.lines.begin() + std::ptrdiff_t(head), after.lines.end() - std::ptrdiff_t(tail));
    const size_t run_end = head + change.before.size(); // in the lines before
    for (int s = 0; s < 2; ++s) {
        const std::vector<size_t>& entries = before.entries[s];
        // Entries above the run and below it are the same lines on both sides.
        const size_t above = size_t(std::lower_bound(entries.begin(), entries.end(), head) - entries.begin());
        const size_t below = size_t(entries.end() - std::lower_bound(entries.begin(), entries.end(), run_end));
        const auto [same_head, same_tail] = common_ends(before.rows[s], after.rows[s], same_row_info);
        const size_t nb = before.rows[s].size();
        const size_t na = after.rows[s].size();
        // A row above the run can still differ, for example by its name; the smaller count pulls
        // it into the kept range.
        const size_t first = std::min(above, same_head);
        // The last two limits keep first + last within both row counts, so the ranges below cannot
        // run backwards. Where no line changed, the head covers the whole file and `below` is 0:
        // with five rows and only row 2 renamed, first is 2, last is 0, and rows 2 to 4 are kept.
        const size_t last = std::min({below, same_tail, nb - first, na - first});
        if (first + last == nb && first + last == na)
            continue;
        RosterChange::Rows& rows = change.rows[s];
        rows.first = int(first);
        rows.before.assign(before.rows[s].begin() + std::ptrdiff_t(first), before.rows[s].end() - std::ptrdiff_t(last));
        rows.after.assign(after.rows[s].begin() + std::ptrdiff_t(first), after.rows[s].end() - std::ptrdiff_t(last));
    }
    add_names(change, RosterSection::Characters, before, after);
    add_names(change, RosterSection::Stages, before, after);
    return change;
}

} // namespace taviro
