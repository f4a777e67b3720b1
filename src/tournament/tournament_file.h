#pragma once
// The tournament file: what Save Bracket writes and the saved state of an event
// in progress. The saved-bracket members come first (bracket, current match,
// statistics, total); after them the members that let the event go on (type,
// started, rematch, champion, players, results), which an older reader skips.

#include "tournament/tournament_state.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace taviro {

QByteArray tournament_file_bytes(const TournamentState& state);

// Reads a tournament file, also one holding only the saved-bracket members.
// `resolve` gives the engine path of a name. Nothing, with the reason in
// `error`, for a file that does not parse or does not describe a tournament.
std::optional<TournamentState> read_tournament_file(const QByteArray& bytes,
                                                    const std::function<QString(const QString&)>& resolve,
                                                    QString* error = nullptr);

// The state file of an event in progress, next to the settings file.
QString tournament_state_path(const QString& settings_folder);

} // namespace taviro
