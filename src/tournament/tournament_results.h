#pragma once
// Final standings of any type, and the standings as a CSV file.

#include "tournament/tournament_state.h"

#include <QByteArray>
#include <vector>

namespace taviro {

struct Placing {
    PlayerPtr player;
    int place = 0;
    StatRecord record;
};

// Every player with a place: the champion first, then by how far each got
// (eliminated in the same round, level in a table: the same place). Round robin
// follows its table.
std::vector<Placing> final_placings(const TournamentState& state);

// "Place,Player,Character,Wins,Losses" (headers in the current language) and a
// line per player; UTF-8 with a byte-order mark for spreadsheet programs, the
// platform's line endings. A cell a spreadsheet would take for a formula is
// written as text.
QByteArray standings_csv(const TournamentState& state);

} // namespace taviro
