#pragma once
// The engine command line of a Quick Versus match and of a stage preview,
// built from a plain copy of the page's state.

#include "app/match_window_options.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace taviro {

// The computer level for a difficulty text: the text read as a number with
// any fraction truncated toward zero ("5.9" gives 5, "-2.5" gives -2); 4 when
// the text does not read as a number. Not limited to the offered 1 to 8.
int ai_level_from_text(const QString& text);

// A whole number read from a spin box or combo box text (fraction truncated
// toward zero), or `fallback` when the text does not read as a number.
int whole_number_or(const QString& text, int fallback);

// The palette number a Color text asks for (2 to 9), or nothing for "auto",
// "1", an empty text or anything that is not a whole number from 2 to 9.
std::optional<int> palette_from_text(const QString& text);

// Team mode number: Single 0, Simul 1, Turns 2, Tag 3 (0 for anything else).
int team_mode_number(const QString& mode);

// True when `text` is non-empty and made only of the digits 0 to 9.
bool is_all_digits(const QString& text);

// The "(select character)" text of every language, plus the English one:
// a slot showing one of them counts as empty.
const QSet<QString>& placeholder_names();

// One player slot as the page shows it. Life, Power and Color are the texts of
// their boxes, read at launch.
struct SlotState {
    int player = 1;
    bool enabled = false;
    QString character;
    QString life = QStringLiteral("1000");
    QString power = QStringLiteral("3000");
    QString color = QStringLiteral("auto");
    bool cpu = false;
};

// Everything START reads from the page, slots in page order (P1, P3, P5, P7,
// P2, P4, P6, P8).
struct MatchSetup {
    QString screenpack; // empty: no -r option
    std::vector<SlotState> slot_states;
    QString difficulty = QStringLiteral("4");
    QString team_mode = QStringLiteral("Single");
    QString stage;
    QString time = QStringLiteral("99");
    QString rounds = QStringLiteral("2");
    bool lifebars_on = true;
    bool music_on = true;
    bool sound_on = true;
    bool joy_on = true;
    MatchWindow window; // the fixed 1280 by 720 window unless switched
};

// Maps a chosen character text to the path given to the engine.
using CharacterResolver = std::function<QString(const QString&)>;

struct MatchCommand {
    int player_count = 0; // players that take part; fewer than two means no match
    QStringList args;     // the options after the executable
};

// The engine options of a match, in the engine's fixed order: screenpack,
// players by ascending number, stage, team mode, each slot's options in page
// order, toggles, time, rounds and the fixed window size.
MatchCommand build_match_command(const MatchSetup& setup, const CharacterResolver& resolve);

// The engine options of a stage preview, or nothing when the stage text names
// no particular stage (empty or "random").
std::optional<QStringList> build_preview_command(const QString& stage_text, const MatchWindow& window = {});

} // namespace taviro
