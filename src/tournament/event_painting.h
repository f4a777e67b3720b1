#pragma once
// The drawing of a double-elimination or round-robin event as paint items, at
// its natural size (the canvas zooms it): numbered matches under round
// titles, "Winner of M5" where a side is still open, won sides bold, players
// who are out dimmed, a legend, and for a round robin its table.

#include "tournament/bracket_painting.h"
#include "tournament/tournament_state.h"

namespace taviro {

// "Winners Final", "Losers Round 2", "Grand Final", "Round 3", ... in the current language.
QString event_round_title(const EventBracket& event, int round);

std::vector<PaintItem> paint_event(const TournamentState& state);
CanvasSize event_canvas_size(const TournamentState& state);

} // namespace taviro
