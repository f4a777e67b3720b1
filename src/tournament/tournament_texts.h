#pragma once
// Texts the tournament shows or writes: the match labels, the statistics
// table and the saved bracket file.

#include "tournament/tournament_state.h"

#include <QByteArray>
#include <QString>

namespace taviro {

// The three labels of the Current Match frame.
struct MatchLabels {
    QString match;
    QString stage;
    QString round;
};
MatchLabels match_labels(const TournamentState& state, bool spectator);

// The statistics window's text: total, heading, rule and one line per record,
// most wins first, equal wins by name in character-code order.
QString stats_text(const StatsTable& stats, int total_matches);

// The saved bracket: bracket, current match, statistics and total as JSON with
// two-space indentation, non-ASCII characters escaped, the platform's line
// endings and no line break after the closing brace.
QByteArray bracket_json(const TournamentState& state);

} // namespace taviro
