/*
 * Builds the padded single-elimination draw and keeps the statistics per player beside it.
 * build_bracket rounds the field up to a power of two, lets seed_slot_order decide who stands
 * where, and leaves the later rounds as empty matches. _find_next_se and inside read those rounds
 * by position. StatsTable keeps three containers in step: the entries, their index by record
 * address and a count per name.
 */
#include "tournament/bracket.h"

#include <QSet>

#include <algorithm>

namespace taviro {

std::vector<int> seed_slot_order(int n)
{
    // Each pass doubles the order by putting m - s beside s, with m one above the new size: 1 2
    // becomes 1 4 2 3, then 1 8 4 5 2 7 3 6. Seeds 1 and 2 can thus meet only in the final.
    std::vector<int> order{1, 2};
    while (static_cast<int>(order.size()) < n) {
        const int m = 2 * static_cast<int>(order.size()) + 1;
        std::vector<int> next;
        next.reserve(order.size() * 2);
        for (int s : order) {
            next.push_back(s);
            next.push_back(m - s);
        }
        order = std::move(next);
    }
    return order;
}

int _next_pow2(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

Bracket build_bracket(const std::vector<PlayerPtr>& players)
{
    const int n = static_cast<int>(players.size());
    const int size = std::max(2, _next_pow2(n));
    // Index 0 stays unused so that a seed is its own index. Five players give size 8, and seeds 6,
    // 7 and 8 become byes for seeds 3, 2 and 1.
    std::vector<PlayerPtr> by_seed(static_cast<size_t>(n) + 1);
    for (const PlayerPtr& p : players)
        if (p && p->seed >= 1 && p->seed <= n)
            by_seed[static_cast<size_t>(p->seed)] = p;

    std::vector<PlayerPtr> positions;
    for (int seed : seed_slot_order(size))
        positions.push_back(seed <= n ? by_seed[static_cast<size_t>(seed)] : nullptr);

    Bracket bracket;
    Round first;
    for (int k = 0; k < size / 2; ++k)
        first.push_back(Match{positions[static_cast<size_t>(2 * k)], positions[static_cast<size_t>(2 * k + 1)]});
    bracket.push_back(std::move(first));
    for (int matches = size / 4; matches >= 1; matches /= 2)
        bracket.push_back(Round(static_cast<size_t>(matches)));
    return bracket;
}

std::optional<MatchPos> _find_next_se(const Bracket& bracket, int round, int match)
{
    for (int r = std::max(0, round); r < static_cast<int>(bracket.size()); ++r) {
        const Round& matches = bracket[static_cast<size_t>(r)];
        for (int m = r == round ? std::max(0, match) : 0; m < static_cast<int>(matches.size()); ++m) {
            const Match& pair = matches[static_cast<size_t>(m)];
            if (pair[0] || pair[1])
                return MatchPos{r, m};
        }
    }
    return std::nullopt;
}

bool inside(const Bracket& bracket, const MatchPos& pos)
{
    return pos.round >= 0 && pos.round < static_cast<int>(bracket.size()) && pos.match >= 0
        && pos.match < static_cast<int>(bracket[static_cast<size_t>(pos.round)].size());
}

// The reference points into records_, so a later get() that adds a player can invalidate it.
StatRecord& StatsTable::get(const PlayerPtr& player)
{
    auto it = index_.constFind(player.get());
    if (it != index_.constEnd())
        return records_[*it].record;
    index_.insert(player.get(), records_.size());
    ++name_count_[player->name];
    records_.push_back({player, StatRecord{}});
    return records_.back().record;
}

QStringList StatsTable::labels() const
{
    QStringList out;
    QSet<QString> taken;
    for (const Entry& entry : records_) {
        const PlayerRecord& p = *entry.player;
        const QString base = name_count_.value(p.name) < 2 ? p.name : p.name + QStringLiteral(" [%1]").arg(p.seed);
        QString label = base;
        // A player really named "Ann [1]" can clash with the label made for a shared "Ann"; the
        // later entry becomes "Ann [1] (2)".
        for (int n = 2; taken.contains(label); ++n)
            label = base + QStringLiteral(" (%1)").arg(n);
        taken.insert(label);
        out << label;
    }
    return out;
}

void StatsTable::clear()
{
    records_.clear();
    index_.clear();
    name_count_.clear();
}

} // namespace taviro
