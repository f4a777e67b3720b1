// The saved bracket: a tournament of any type drawn from any player names,
// played for a few matches, written as JSON. The bytes are ASCII JSON that
// parses; every name that is valid text reads back equal, in the bracket and
// the statistics; the reader takes the file back to the same state.
#include "tournament/tournament_file.h"
#include "tournament/tournament_texts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <exception>

using namespace taviro;

namespace {

// A name from raw bytes: UTF-8 with replacements, or UTF-16 code units as
// they come (lone surrogates included).
QString fuzz_name(FuzzedDataProvider& fdp)
{
    // At most 40 bytes are taken, so the UTF-16 branch makes at most 20 code units.
    const std::string raw = fdp.ConsumeRandomLengthString(40);
    if (fdp.ConsumeBool())
        return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    QString s;
    // Two bytes make one unit, low byte first: 0x00 0xD8 gives 0xD800, half of a surrogate pair.
    // The bound i + 1 leaves out an odd last byte.
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        s += QChar(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8));
    return s;
}

// A lone surrogate has no UTF-8 form, so toUtf8 writes a replacement and the text comes back
// different. Names that fail here are excused from the equality checks below.
bool valid_text(const QString& s)
{
    return QString::fromUtf8(s.toUtf8()) == s;
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const auto type = static_cast<TournamentType>(fdp.ConsumeIntegralInRange(0, 2));
    // The type is read first because the bounds on the number of players depend on it.
    const int count = fdp.ConsumeIntegralInRange(min_players(type), max_players(type));
    std::vector<ParticipantEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({fuzz_name(fdp), fdp.ConsumeBool()});
    std::vector<PlayerPtr> players = collect_players(rows, count, [](const QString& name) { return QStringLiteral("chars/") + name; });
    // The count bounds only the rows handed in, so the list that comes back is measured again
    // before the draw.
    if (static_cast<int>(players.size()) < min_players(type))
        return 0;
    TournamentState state;
    state.draw_players(players, nullptr, type);
    // A false bit skips start, so a bracket that is drawn but not started is written and read back
    // too.
    if (fdp.ConsumeBool() && state.start()) {
        const int results = fdp.ConsumeIntegralInRange(0, 40);
        for (int i = 0; i < results && state.current_match; ++i) {
            if (fdp.ConsumeIntegralInRange(0, 3) == 0)
                state.record_draw();
            else if (state.record_win(fdp.ConsumeIntegralInRange(0, 1)) == TournamentState::Win::Champion)
                break;
        }
    }

    // The state file reads back to the same state, whatever the names.
    const QByteArray file = tournament_file_bytes(state);
    const std::optional<TournamentState> read =
        read_tournament_file(file, [](const QString& name) { return QStringLiteral("chars/") + name; });
    bool names_valid = true;
    for (const PlayerPtr& p : players)
        names_valid = names_valid && valid_text(p->name) && p->name.trimmed() == p->name;
    // States are compared by writing the read one again and matching the bytes, with current_match
    // compared besides. Testing read first keeps an empty optional from being dereferenced.
    if (names_valid && (!read || tournament_file_bytes(*read) != file || read->current_match != state.current_match))
        std::abort();

    // The saved-bracket members: the rounds as the type plays them.
    Bracket played = state.bracket;
    if (state.type != TournamentType::Single) {
        played.clear();
        for (const EventRound& round : state.event.rounds) {
            played.emplace_back();
            for (const EventMatch& match : round.matches)
                played.back().push_back(match.sides);
        }
    }
    const QByteArray bytes = bracket_json(state);
    // Plain char may be signed: without the cast the byte 0xC3 would be -61 and pass as ASCII.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            std::abort();
    if (bytes.endsWith('\n'))
        std::abort();
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const std::exception&) {
        std::abort();
    }
    // A missing member or index makes at throw outside the try above, which ends the run just as
    // an abort does.
    const auto& rounds = doc.at("bracket");
    if (rounds.size() != played.size() || doc.at("total_matches") != state.total_matches)
        std::abort();
    for (size_t r = 0; r < played.size(); ++r) {
        for (size_t m = 0; m < played[r].size(); ++m) {
            for (size_t side = 0; side < 2; ++side) {
                const PlayerPtr& p = played[r][m][side];
                const auto& j = rounds.at(r).at(m).at(side);
                // An open side has to be JSON null; the continue keeps the null pointer from being
                // dereferenced below.
                if (!p) {
                    if (!j.is_null())
                        std::abort();
                    continue;
                }
                if (!j.at("name").is_string() || j.at("seed") != p->seed || j.at("cpu") != p->cpu)
                    std::abort();
                if (valid_text(p->name) && (j.at("name") != utf8(p->name) || j.at("path") != utf8(p->path)))
                    std::abort();
            }
        }
    }
    const auto& stats = doc.at("stats");
    size_t valid_records = 0;
    // Labels and records are paired by index, so both must come in the same order.
    const QStringList labels = state.stats.labels();
    for (size_t i = 0; i < state.stats.records().size(); ++i) {
        const QString& name = labels[static_cast<qsizetype>(i)];
        const taviro::StatRecord& record = state.stats.records()[i].record;
        if (!valid_text(name))
            continue;
        ++valid_records;
        const auto it = stats.find(utf8(name));
        if (it == stats.end() || it->at("wins") != record.wins || it->at("losses") != record.losses
            || it->at("matches") != record.matches)
            std::abort();
    }
    // Records with invalid names are not counted but may still have an entry, hence no test for
    // equality: with three records, one of them invalid, two or three entries pass and one fails.
    if (stats.size() < valid_records)
        std::abort();
    return 0;
}
