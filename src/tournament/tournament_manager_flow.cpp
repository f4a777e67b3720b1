// The tournament's match flow: Start, Fight, the end of the manager's own
// engine, the winner dialog, wins, draws and the champion window.
#include "tournament/tournament_manager.h"

#include "app/engine_launch.h"
#include "app/engine_launcher.h"
#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "i18n/translations.h"
#include "tournament/tournament_dialogs.h"
#include "versus/command_line.h"

#include <QDialog>
#include <QTimer>
#include <algorithm>

namespace taviro {

// The difficulty callback is kept and asked again for each launch, so a change in Quick Versus
// applies from the next match on. `this` is also the context of the connection, which therefore
// ends with the manager.
TournamentManager::TournamentManager(const PageContext& context, std::function<QString()> difficulty_text, QObject* parent)
    : QObject(parent)
    , context_(context)
    , difficulty_text_(std::move(difficulty_text))
{
    // The result prompt follows this manager's own launches only.
    connect(&context_.launcher, &EngineLauncher::finished, this, [this](int token, int) {
        if (running_launch && running_launch->id == token)
            _on_engine_exit(*running_launch);
    });
}

TournamentManager::~TournamentManager() = default;

void TournamentManager::start()
{
    // The base class decides whether a start is possible. When it refuses, no file is written and
    // no signal sent.
    if (!TournamentState::start())
        return;
    _write_state();
    emit bracket_changed();
    context_.dialogs.info(context_.window, t(QStringLiteral("tab_tournament")), t(QStringLiteral("tournament_started")));
}

int TournamentManager::_ai_level() const
{
    // Without a callback an empty text is converted. Whatever number comes out is held within 1 to
    // 8: 0 becomes 1 and 12 becomes 8.
    return std::clamp(ai_level_from_text(difficulty_text_ ? difficulty_text_() : QString()), 1, 8);
}

void TournamentManager::fight()
{
    if (!started || !current_match) {
        context_.dialogs.info(context_.window, t(QStringLiteral("tab_tournament")), t(QStringLiteral("start_tournament_first")));
        return;
    }
    // One engine at a time: this match's result, or another page's engine,
    // is still to come (the Fight button rests meanwhile).
    if (running_launch || context_.launcher.running())
        return;
    const auto [side0, side1] = _current_pair();
    // A match with one side missing needs no engine: the side present wins. Going through
    // `declare_winner` gives it the same saving, repainting and champion check as a played match.
    if (!side0 && side1) {
        declare_winner(1);
        return;
    }
    if (side0 && !side1) {
        declare_winner(0);
        return;
    }
    if (!side0 && !side1) {
        advance();
        emit bracket_changed();
        return;
    }

    const Workspace& workspace = context_.workspace;
    // Checked before a stage is drawn, so a missing engine leaves the stage label and the random
    // sequence alone.
    if (resolve_engine_executable(workspace.base_path).isEmpty()) {
        report_missing_engine(context_);
        return;
    }
    const auto [stage_name, stage_path] = _get_random_stage();
    current_stage_name = stage_name;
    // Both conditions are needed: a stage that has a name is not marked as training, even if its
    // path is the training one.
    current_stage_training = stage_name.isEmpty() && stage_path == TRAINING_STAGE_PATH;
    emit labels_changed();

    const bool spectator = spectator_;
    MatchLaunch launch;
    launch.motif = workspace.active_motif_path;
    launch.p1 = *side0;
    launch.p2 = *side1;
    // Spectator mode is applied to the launch only. The players keep their own `cpu` setting,
    // which counts again once the mode is off.
    launch.p1_cpu = spectator || side0->cpu;
    launch.p2_cpu = spectator || side1->cpu;
    launch.ai_level = _ai_level();
    launch.stage_path = stage_path;
    launch.rematch = is_draw_rematch;
    launch.resolution = match_window_arguments(workspace.match_window);

    const EngineLauncher::Launch started_engine = context_.launcher.launch(match_arguments(launch), workspace.base_path);
    // On failure `running_launch` stays empty, so the same match can be tried again.
    if (!started_engine.started()) {
        context_.dialogs.error(context_.window, t(QStringLiteral("launch_error")), started_engine.error);
        return;
    }
    // The id pairs this launch with the launcher's `finished` signal; the serial and the match
    // position tell later whether the result still belongs to the current match.
    running_launch = MatchLaunchToken{started_engine.token, drawing_serial, *current_match};
}

void TournamentManager::_maybe_fight_on()
{
    if (!speed_up_ || !started || !current_match)
        return;
    const auto [side0, side1] = _current_pair();
    // Both sides must be present and CPU-controlled. Spectator mode satisfies this for any pair;
    // without it, a CPU against a human waits for the Fight button.
    if (!side0 || !side1 || !((spectator_ || side0->cpu) && (spectator_ || side1->cpu)))
        return;
    // Queued, so the page shows the result before the next match starts.
    const MatchLaunchToken token{0, drawing_serial, *current_match};
    // Before the timer fires, a new drawing or a manual Fight may come in between, so both are
    // checked again. The timer is tied to `this` and does nothing once the manager is gone.
    QTimer::singleShot(0, this, [this, token] {
        if (_token_current(token) && !running_launch)
            fight();
    });
}

void TournamentManager::set_spectator(bool on)
{
    if (spectator_ == on)
        return;
    spectator_ = on;
    // The labels mark CPU sides, so they follow spectator mode at once.
    emit labels_changed();
}

void TournamentManager::_on_engine_exit(const MatchLaunchToken& token)
{
    // A launch forgotten by a new drawing or a reset has nothing left to report.
    if (!running_launch || running_launch->id != token.id)
        return;
    running_launch.reset();
    if (_token_current(token))
        _show_winner_dialog();
}

bool TournamentManager::_token_current(const MatchLaunchToken& token) const
{
    // The position alone is not enough, because a new drawing uses the same positions again: a
    // token of drawing 4 is stale in drawing 5 even for the same match. The id is not compared,
    // which is why dialog answers and queued starts can use 0.
    return drawn && started && token.drawing_serial == drawing_serial && current_match && *current_match == token.match;
}

void TournamentManager::_forget_launch()
{
    // The engine process is not stopped here. When it ends later, its token finds no matching
    // launch and no result is asked for.
    running_launch.reset();
    if (winner_dialog)
        winner_dialog->close();
}

void TournamentManager::_show_winner_dialog()
{
    const auto [side0, side1] = _current_pair();
    if (!side0 || !side1 || !current_match)
        return;
    // At most one winner dialog stays open, so one match cannot be answered in two windows.
    if (winner_dialog)
        winner_dialog->close();
    const MatchLaunchToken token{0, drawing_serial, *current_match};
    // Each answer counts only for the match the dialog was opened for.
    const auto answer = [this, token](auto record) {
        // The dialog closes even when its answer has gone stale; only the recording depends on the
        // token. It closes first because recording may start the next match or open the champion
        // window.
        return [this, token, record] {
            if (winner_dialog)
                winner_dialog->close();
            if (_token_current(token))
                record();
        };
    };
    winner_dialog = open_winner_dialog(context_.window, side0->name, side1->name, answer([this] { declare_winner(0); }),
                                       answer([this] { declare_winner(1); }), answer([this] { declare_draw(); }));
}

void TournamentManager::declare_winner(int side)
{
    // Read before `record_win`, which can move on to another match and so change the pair.
    const auto [side0, side1] = _current_pair();
    const PlayerPtr winner = side == 0 ? side0 : side1;
    const Win outcome = record_win(side);
    // An ignored result leaves the file, the bracket and the speed-up chain untouched.
    if (outcome == Win::Ignored)
        return;
    _write_state();
    emit bracket_changed();
    // The champion ends the chain of automatic matches; after any other win speed-up may start the
    // next one.
    if (outcome == Win::Champion)
        _show_champion(champion ? champion->name : winner->name);
    else
        _maybe_fight_on();
}

void TournamentManager::declare_draw()
{
    const Draw outcome = record_draw();
    if (outcome == Draw::Ignored)
        return;
    if (outcome == Draw::Rematch) {
        // The labels are refreshed before the message, and the same match is then launched again
        // without waiting for the Fight button or for speed-up.
        emit labels_changed();
        context_.dialogs.info(context_.window, t(QStringLiteral("tab_tournament")), t(QStringLiteral("draw_info")));
        fight();
        return;
    }
    _write_state();
    context_.dialogs.info(context_.window, t(QStringLiteral("tab_tournament")), t(QStringLiteral("double_draw")));
    emit bracket_changed();
    // A double draw can settle a round robin or a grand final.
    if (champion && !current_match)
        _show_champion(champion->name);
    else
        _maybe_fight_on();
}

void TournamentManager::_show_champion(const QString& name)
{
    // The statistics are fetched when the user asks for them in the champion window, not when it
    // opens.
    open_champion_window(context_.window, name, [this] { show_stats(); });
}

} // namespace taviro
