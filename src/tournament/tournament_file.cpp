/*
 * Turns a tournament into JSON bytes and back. A single elimination is stored as its full bracket
 * and checked field by field on loading; the other types store players and results, and loading
 * rebuilds the event from the players and replays the results one by one. Both ways of reading
 * share a PlayerTable, so that a seed leads to one player object everywhere. A broken rule throws
 * a Failure, which read_tournament_file turns into an error text, so a caller gets a complete
 * state or none.
 */
#include "tournament/tournament_file.h"

#include "common/json_file.h"
#include "tournament/tournament_texts.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QHash>
#include <QSet>

#include <bit>

namespace taviro {

namespace {

using nlohmann::ordered_json;

// JSON strings are UTF-8, while QString holds UTF-16.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Check is_string() first: get throws a JSON exception for another type, and the user would then
// see the library's message instead of one of ours.
QString text_of(const ordered_json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

// An open side becomes null, which PlayerTable::read turns back into an empty pointer. The path is
// written too, but loading does not read it.
ordered_json player_json(const PlayerPtr& p)
{
    if (!p)
        return nullptr;
    ordered_json player = ordered_json::object();
    player["name"] = utf8(p->name);
    player["path"] = utf8(p->path);
    player["cpu"] = p->cpu;
    player["seed"] = p->seed;
    return player;
}

// True for a JSON integer from low to high, both included. A number written as 3.0 is a float and
// is refused. The range is checked before callers narrow the value to int.
bool whole(const ordered_json& value, long long low, long long high)
{
    return value.is_number_integer() && value.get<long long>() >= low && value.get<long long>() <= high;
}

// Thrown by fail() and caught in read_tournament_file. It does not derive from std::exception, so
// a handler for that type would miss it.
struct Failure {
    QString reason;
};

[[noreturn]] void fail(const char* reason)
{
    throw Failure{QString::fromLatin1(reason)};
}

// One player per seed, shared by every place the seed stands.
class PlayerTable {
public:
    explicit PlayerTable(const std::function<QString(const QString&)>& resolve)
        : resolve_(resolve)
    {
    }
    PlayerPtr read(const ordered_json& value)
    {
        if (value.is_null())
            return nullptr;
        // The documents are const here, and operator[] on a const object must not be given a
        // missing key, so contains() has to come first in each test.
        if (!value.is_object() || !value.contains("name") || !value["name"].is_string() || !value.contains("seed")
            || !whole(value["seed"], 1, 1000))
            fail("a player needs a name and a seed");
        const QString name = text_of(value["name"]).trimmed();
        if (name.isEmpty())
            fail("a player has an empty name");
        const int seed = value["seed"].get<int>();
        // The first appearance of a seed creates the record; later ones only have their name
        // compared. Seed 3 as Ann in two rounds gives one shared object, while Ann and then Bob on
        // seed 3 fails.
        if (PlayerPtr known = by_seed_.value(seed)) {
            if (known->name != name)
                fail("two players share a seed");
            return known;
        }
        auto p = std::make_shared<PlayerRecord>();
        p->name = name;
        // Names load as typed: the roster's path when it knows the name, else the name.
        p->path = resolve_ ? resolve_(name) : name;
        if (value.contains("cpu")) {
            if (!value["cpu"].is_boolean())
                fail("cpu is not true or false");
            p->cpu = value["cpu"].get<bool>();
        }
        p->seed = seed;
        by_seed_.insert(seed, p);
        return p;
    }
    // The players by seed; the seeds must run 1..n.
    std::vector<PlayerPtr> players() const
    {
        std::vector<PlayerPtr> out;
        // As many seeds as there are entries must be present. Seeds 1, 2 and 4 make three entries,
        // and the missing 3 fails. Index i of the result therefore holds seed i + 1, which callers
        // rely on.
        for (int seed = 1; seed <= by_seed_.size(); ++seed) {
            if (!by_seed_.contains(seed))
                fail("the seeds do not run from 1 without gaps");
            out.push_back(by_seed_.value(seed));
        }
        return out;
    }

private:
    std::function<QString(const QString&)> resolve_;
    QHash<int, PlayerPtr> by_seed_;
};

// Null means that no match is due. Otherwise the pair is round and match, both counted from 0;
// whether it lies in the bracket is for the caller to check.
std::optional<MatchPos> read_position(const ordered_json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array() || value.size() != 2 || !whole(value[0], 0, 1000) || !whole(value[1], 0, 1000))
        fail("current_match is not a pair of numbers");
    return MatchPos{value[0].get<int>(), value[1].get<int>()};
}

void read_single(const ordered_json& doc, TournamentState& state, PlayerTable& table)
{
    const ordered_json& rounds = doc["bracket"];
    if (rounds.empty())
        fail("the bracket has no round");
    // The first round must hold a power of two of matches, up to 512, and the number of rounds
    // must follow from it. 8 matches have 3 trailing zero bits, so 4 rounds of 8, 4, 2 and 1 are
    // needed; 6 matches fail, as 6 & 5 is 4.
    const size_t first = rounds[0].is_array() ? rounds[0].size() : 0;
    if (first == 0 || (first & (first - 1)) != 0 || first > 512 || rounds.size() != static_cast<size_t>(std::countr_zero(first)) + 1)
        fail("the rounds do not halve down to a final");
    for (size_t r = 0; r < rounds.size(); ++r) {
        if (!rounds[r].is_array() || rounds[r].size() != first >> r)
            fail("the rounds do not halve down to a final");
        Round round;
        for (const ordered_json& match : rounds[r]) {
            if (!match.is_array() || match.size() != 2)
                fail("a match does not have two sides");
            round.push_back(Match{table.read(match[0]), table.read(match[1])});
        }
        state.bracket.push_back(std::move(round));
    }
    // The table now knows the players from all rounds. Comparing its size with the seeds seen in
    // the first round refuses a player who turns up only in a later one.
    const std::vector<PlayerPtr> players = table.players();
    QSet<int> first_round;
    for (const Match& match : state.bracket.front())
        for (const PlayerPtr& p : match)
            if (p)
                first_round.insert(p->seed);
    if (players.size() < 2 || first_round.size() != static_cast<qsizetype>(players.size()))
        fail("the first round does not hold every player once");

    state.current_match = doc.contains("current_match") ? read_position(doc["current_match"]) : std::nullopt;
    if (state.current_match && !inside(state.bracket, *state.current_match))
        fail("current_match lies outside the bracket");

    // Statistics are named as the statistics name the players.
    for (const PlayerPtr& p : players)
        state.stats.get(p);
    // Position i in the labels has to mean player i, which is why the players were entered in seed
    // order just before. Records with an unknown label are ignored.
    const QStringList labels = state.stats.labels();
    std::vector<StatRecord> records(players.size());
    if (doc.contains("stats")) {
        if (!doc["stats"].is_object())
            fail("stats is not an object");
        for (const auto& [key, value] : doc["stats"].items()) {
            if (!value.is_object())
                fail("a statistics record is not an object");
            StatRecord record;
            for (const auto& [field, target] : {std::pair{"wins", &record.wins}, std::pair{"losses", &record.losses},
                                                std::pair{"matches", &record.matches}}) {
                if (!value.contains(field) || !whole(value[field], 0, 1000000))
                    fail("a statistics record lacks a count");
                *target = value[field].get<int>();
            }
            const qsizetype at = labels.indexOf(QString::fromStdString(key));
            if (at >= 0)
                records[static_cast<size_t>(at)] = record;
        }
    }
    for (size_t i = 0; i < players.size(); ++i)
        state.stats.get(players[i]) = records[i];
    if (doc.contains("total_matches")) {
        if (!whole(doc["total_matches"], 0, 1000000))
            fail("total_matches is not a count");
        state.total_matches = doc["total_matches"].get<int>();
    }
    // Without a boolean "started" the answer is inferred: a side filled after the first round, a
    // counted match, or a current match other than the first one due each mean that play has
    // begun.
    bool later_sides = false;
    for (size_t r = 1; r < state.bracket.size(); ++r)
        for (const Match& match : state.bracket[r])
            later_sides = later_sides || match[0] || match[1];
    const bool at_start = state.current_match == _find_next_se(state.bracket, 0, 0);
    state.started = doc.contains("started") && doc["started"].is_boolean() ? doc["started"].get<bool>()
                                                                             : later_sides || state.total_matches > 0 || !at_start;
    // A champion counts only when no match is due. Null is not a whole number and is skipped, and
    // a seed beyond the last player is ignored rather than refused. Seed 3 is players[2].
    if (doc.contains("champion") && whole(doc["champion"], 1, 1000) && !state.current_match) {
        const int seed = doc["champion"].get<int>();
        if (seed <= static_cast<int>(players.size()))
            state.champion = players[static_cast<size_t>(seed) - 1];
    }
}

void read_event(const ordered_json& doc, TournamentState& state, PlayerTable& table)
{
    if (!doc.contains("players") || !doc["players"].is_array())
        fail("players are missing");
    // Reading fills the table; the order in the file does not matter, because players() returns
    // them by seed.
    for (const ordered_json& p : doc["players"])
        if (!table.read(p))
            fail("a player is empty");
    const std::vector<PlayerPtr> players = table.players();
    if (static_cast<int>(players.size()) < min_players(state.type) || static_cast<int>(players.size()) > max_players(state.type))
        fail("the number of players does not suit the type");
    // The matches are not taken from the file but built again. Results name them by round and
    // match index, so a change to the order the builders produce makes saved results fail or land
    // on other pairs.
    state.event = state.type == TournamentType::Double ? build_double_elimination(players) : build_round_robin(players);
    for (const PlayerPtr& p : players)
        state.stats.get(p);
    // The results in the order they were played; each must be the match then due.
    if (doc.contains("results")) {
        if (!doc["results"].is_array())
            fail("results is not a list");
        for (const ordered_json& result : doc["results"]) {
            if (!result.is_array() || result.size() != 4 || !whole(result[0], 0, 1000) || !whole(result[1], 0, 1000)
                || !whole(result[2], -1, 1) || !result[3].is_boolean())
                fail("a result is not [round, match, winner, rematch]");
            const MatchPos pos{result[0].get<int>(), result[1].get<int>()};
            // When the event is over there is no next match, which also differs from pos, so
            // surplus results are refused here.
            if (next_event_match(state.event) != pos)
                fail("a result is not for the match then due");
            // A copy, because deciding a match can add rounds and move the stored ones, and the
            // sides are still needed for the statistics.
            const EventMatch match = *state.event.at(pos);
            const int winner = result[2].get<int>();
            decide(state.event, pos, winner, result[3].get<bool>());
            ++state.total_matches;
            // Winner 0 gives side 0 a win and side 1 a loss; winner -1 gives both a loss. The
            // match counts for both in each case.
            for (int s = 0; s < 2; ++s) {
                StatRecord& r = state.stats.get(match.sides[static_cast<size_t>(s)]);
                ++r.matches;
                if (winner == s)
                    ++r.wins;
                else
                    ++r.losses;
            }
        }
    }
    // The current match and the champion follow from the replay, so the file's own entries for
    // them are not read for these types.
    state.current_match = next_event_match(state.event);
    state.champion = state.event.champion;
    state.started = doc.contains("results") && !doc["results"].empty();
    // The flag can only add to the answer: it marks an event without results as started, but false
    // does not undo results.
    if (doc.contains("started") && doc["started"].is_boolean())
        state.started = state.started || doc["started"].get<bool>();
}

} // namespace

QByteArray tournament_file_bytes(const TournamentState& state)
{
    // The bracket text is parsed again so that further fields can be added; ordered_json keeps
    // them in the order they are set.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(bracket_json(state).toStdString());
    doc["type"] = utf8(type_name(state.type));
    doc["started"] = state.started;
    doc["draw_rematch"] = state.is_draw_rematch;
    doc["champion"] = state.champion ? ordered_json(state.champion->seed) : ordered_json(nullptr);
    if (state.type != TournamentType::Single) {
        ordered_json players = ordered_json::array();
        for (const PlayerPtr& p : state.event.players)
            players.push_back(player_json(p));
        doc["players"] = std::move(players);
        ordered_json results = ordered_json::array();
        // Loading accepts a result only for the match then due, so this walk through rounds and
        // matches has to agree with the order of next_event_match. Matches decided without being
        // played are left out.
        for (size_t r = 0; r < state.event.rounds.size(); ++r) {
            const auto& matches = state.event.rounds[r].matches;
            for (size_t m = 0; m < matches.size(); ++m)
                if (matches[m].decided && matches[m].played)
                    results.push_back(ordered_json::array({static_cast<int>(r), static_cast<int>(m), matches[m].winner, matches[m].rematch_win}));
        }
        doc["results"] = std::move(results);
    }
    return json_file_bytes(doc);
}

std::optional<TournamentState> read_tournament_file(const QByteArray& bytes, const std::function<QString(const QString&)>& resolve,
                                                    QString* error)
{
    // With exceptions switched off, malformed input gives a discarded value, which is tested
    // inside the try block.
    const ordered_json doc = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    try {
        if (doc.is_discarded())
            fail("the file is not JSON");
        if (!doc.is_object() || !doc.contains("bracket") || !doc["bracket"].is_array())
            fail("the file holds no bracket");
        TournamentState state;
        // A file without a type keeps the default of TournamentState, while an unknown or non-text
        // type is an error. The bracket array is required for every type, even where only players
        // and results are used.
        if (doc.contains("type")) {
            const std::optional<TournamentType> type = doc["type"].is_string() ? type_from_name(text_of(doc["type"])) : std::nullopt;
            if (!type)
                fail("the tournament type is unknown");
            state.type = *type;
        }
        PlayerTable table(resolve);
        if (state.type == TournamentType::Single)
            read_single(doc, state, table);
        else
            read_event(doc, state, table);
        state.drawn = true;
        // A rematch needs a match to belong to, so the flag is dropped when none is due.
        state.is_draw_rematch = state.current_match && doc.contains("draw_rematch") && doc["draw_rematch"].is_boolean()
            && doc["draw_rematch"].get<bool>();
        return state;
    } catch (const Failure& failure) {
        // The caller may pass no error pointer. On success the text it points to is left
        // unchanged.
        if (error)
            *error = failure.reason;
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Only joins the path; the folder and the file need not exist.
QString tournament_state_path(const QString& settings_folder)
{
    return QDir(settings_folder).filePath(QStringLiteral("Taviro_Configurator_tournament.json"));
}

} // namespace taviro
