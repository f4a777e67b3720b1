/*
 * Turns the texts and switches of the versus page into the engine's argument list. The small
 * readers at the top turn box texts into numbers or a fallback, so unreadable input does not stop
 * a launch. build_match_command() goes through the slots once, collecting players and their
 * options separately, and joins them in the engine's order; build_preview_command() needs only a
 * stage and a window.
 */
#include "command_line.h"

#include "app/engine_launch.h"
#include "catalogue/stage_choice.h"
#include "i18n/translations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviro {

namespace {

std::optional<int> truncated_number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // Checked before the cast, since converting a double outside the range of int is undefined
    // behaviour.
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

// Player 3 with ".ai" gives "-p3.ai".
QString player_option(int player, const char* suffix)
{
    return QStringLiteral("-p%1%2").arg(player).arg(QLatin1String(suffix));
}

} // namespace

int ai_level_from_text(const QString& text)
{
    return whole_number_or(text, 4);
}

int whole_number_or(const QString& text, int fallback)
{
    return truncated_number(text).value_or(fallback);
}

std::optional<int> palette_from_text(const QString& text)
{
    const QString c = text.trimmed().toLower();
    if (c.isEmpty() || c == QLatin1String("auto") || c == QLatin1String("1"))
        return std::nullopt;
    // Read as an integer, unlike the other boxes, so "3.0" gives no palette rather than 3.
    bool ok = false;
    const int value = c.toInt(&ok, 10);
    if (!ok || value < 2 || value > 9)
        return std::nullopt;
    return value;
}

// The comparison is case-sensitive: "simul" gives 0.
int team_mode_number(const QString& mode)
{
    if (mode == QLatin1String("Simul"))
        return 1;
    if (mode == QLatin1String("Turns"))
        return 2;
    if (mode == QLatin1String("Tag"))
        return 3;
    return 0;
}

bool is_all_digits(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Compared with '0' to '9' directly, because QChar::isDigit() would also accept the digits of
    // other scripts.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

const QSet<QString>& placeholder_names()
{
    // Built on the first call and kept from then on, so a later change to the catalogue would not
    // show here.
    static const QSet<QString> names = [] {
        QSet<QString> set{QStringLiteral("(select character)")};
        const auto& catalogue = TRANSLATIONS();
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
            const QString text = it.value().value(QStringLiteral("select_character"));
            if (!text.isEmpty())
                set.insert(text);
        }
        return set;
    }();
    return names;
}

MatchCommand build_match_command(const MatchSetup& setup, const CharacterResolver& resolve)
{
    const int ai_level = ai_level_from_text(setup.difficulty);
    std::vector<std::pair<int, QString>> players;
    // Kept apart from `players`, which is sorted by number further down, while these options stay
    // in slot order.
    QStringList per_player;
    for (const SlotState& slot : setup.slot_states) {
        if (!slot.enabled)
            continue;
        const QString name = slot.character.trimmed();
        // The placeholder is ordinary text in the box, so without this check it would go to the
        // engine as a character.
        if (name.isEmpty() || placeholder_names().contains(name))
            continue;
        players.emplace_back(slot.player, resolve ? resolve(name) : name);

        const int n = slot.player;
        if (slot.cpu)
            per_player << player_option(n, ".ai") << QString::number(ai_level);
        if (const auto pal = palette_from_text(slot.color))
            per_player << player_option(n, ".pal") << QString::number(*pal);
        // An unreadable life counts as 1000, while 0 or less leaves out both life options. For
        // power below, 0 is a valid value and only a negative one is left out.
        const int life = whole_number_or(slot.life, 1000);
        if (life > 0)
            per_player << player_option(n, ".life") << QString::number(life) << player_option(n, ".lifeMax") << QString::number(life);
        const int power = whole_number_or(slot.power, 3000);
        if (power >= 0)
            per_player << player_option(n, ".power") << QString::number(power);
    }

    MatchCommand command;
    // Set before the early return, so a caller given no arguments can still see how many players
    // were found.
    command.player_count = int(players.size());
    if (players.size() < 2)
        return command;

    QStringList& args = command.args;
    if (!setup.screenpack.isEmpty())
        args << QStringLiteral("-r") << setup.screenpack;
    // Players by number; equal numbers (never on the page) keep slot order.
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, path] : players)
        args << QStringLiteral("-p%1").arg(number) << path;
    const QString stage = stage_path_from_choice(setup.stage);
    if (!stage.isEmpty())
        args << QStringLiteral("-s") << stage;
    // Both sides get the same mode; mode 0 adds no option.
    if (const int mode = team_mode_number(setup.team_mode); mode != 0)
        args << QStringLiteral("-tmode1") << QString::number(mode) << QStringLiteral("-tmode2") << QString::number(mode);
    args << per_player;
    if (!setup.lifebars_on)
        args << QStringLiteral("-togglelifebars");
    if (!setup.music_on)
        args << QStringLiteral("-nomusic");
    if (!setup.sound_on)
        args << QStringLiteral("-nosound");
    if (!setup.joy_on)
        args << QStringLiteral("-nojoy");
    // The text is passed on as typed, so an empty one, "-1" or "1.5" leaves the option out; the
    // rounds follow the same rule.
    if (is_all_digits(setup.time))
        args << QStringLiteral("-time") << setup.time;
    if (is_all_digits(setup.rounds))
        args << QStringLiteral("-rounds") << setup.rounds;
    args << match_window_arguments(setup.window);
    return command;
}

std::optional<QStringList> build_preview_command(const QString& stage_text, const MatchWindow& window)
{
    const QString stage = stage_path_from_choice(stage_text);
    if (stage.isEmpty())
        return std::nullopt;
    // Two characters are named without -p options, since the preview takes no players from the
    // page.
    return QStringList{QStringLiteral("kfm"), QStringLiteral("kfm"), QStringLiteral("-s"), stage} + match_window_arguments(window);
}

} // namespace taviro
