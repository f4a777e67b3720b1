#pragma once
// The single-elimination bracket: player records, seeding, the rounds padded
// with byes, and the scan for the next match that has a player.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace taviro {

// One participant of one drawing. A player who advances stands in the next
// round as the same record, so a record can be shared by several rounds.
struct PlayerRecord {
    QString name; // trimmed, never empty
    QString path; // what the engine is given
    bool cpu = false;
    int seed = 0; // 1 = top seed
};

using PlayerPtr = std::shared_ptr<PlayerRecord>;
// Side 0 and side 1; an empty side is a bye in round 0 and "nobody yet" later.
using Match = std::array<PlayerPtr, 2>;
using Round = std::vector<Match>;
using Bracket = std::vector<Round>;

struct MatchPos {
    int round = 0;
    int match = 0;
    friend bool operator==(const MatchPos&, const MatchPos&) = default;
};

// Seed numbers in first-round position order for the smallest power of two
// not below n entries (at least 2): seed s meets seed S + 1 - s.
std::vector<int> seed_slot_order(int n);

// The smallest power of two not below n; 1 for n <= 1.
int _next_pow2(int n);

// The rounds for players whose seeds are 1..n (the list in any order): round 0
// holds the seeded positions with byes, later rounds are empty.
Bracket build_bracket(const std::vector<PlayerPtr>& players);

// The first match from (round, match) on, in scan order, with at least one
// player: the rest of the start round, then every later round from match 0.
std::optional<MatchPos> _find_next_se(const Bracket& bracket, int round, int match);

// True when `pos` names a match of the bracket.
bool inside(const Bracket& bracket, const MatchPos& pos);

struct StatRecord {
    int wins = 0;
    int losses = 0;
    int matches = 0;
};

// Statistics per participant of one drawing, in order of creation. Keyed by
// the player record, so participants who share a name keep their own counts.
class StatsTable {
public:
    struct Entry {
        PlayerPtr player;
        StatRecord record;
    };
    // The record of `player`, created zeroed on first look-up.
    StatRecord& get(const PlayerPtr& player);
    const std::vector<Entry>& records() const { return records_; }
    // How the entries are named in the statistics, in entry order: the
    // player's name, or "name [seed]" when several participants share that
    // name; a label already taken gets " (2)", " (3)", ... so all differ.
    QStringList labels() const;
    bool empty() const { return records_.empty(); }
    void clear();

private:
    std::vector<Entry> records_;
    QHash<const PlayerRecord*, size_t> index_;
    QHash<QString, int> name_count_;
};

} // namespace taviro
