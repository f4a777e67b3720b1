// The tournament file reader on any bytes: it never crashes, and a file it
// accepts, written again and read again, gives the same bytes (every member,
// the type, the players and the results of the other types included).
#include "tournament/tournament_file.h"

#include <cstdlib>

using namespace taviro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto resolve = [](const QString& name) { return QStringLiteral("chars/") + name; };
    const std::optional<TournamentState> state = read_tournament_file(bytes, resolve);
    if (!state)
        return 0;
    if (!state->drawn)
        std::abort();
    if (state->current_match) {
        const bool inside_bracket = state->type == TournamentType::Single ? inside(state->bracket, *state->current_match)
                                                                          : state->event.at(*state->current_match) != nullptr;
        if (!inside_bracket)
            std::abort();
    }
    const QByteArray written = tournament_file_bytes(*state);
    QString error;
    const std::optional<TournamentState> again = read_tournament_file(written, resolve, &error);
    if (!again || tournament_file_bytes(*again) != written)
        std::abort();
    return 0;
}
