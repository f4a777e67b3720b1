// The tournament's match flow: Start, Fight, the thread that waits for the
// engine, the winner dialog, wins, draws and the champion window.
#include "tournament/tournament_manager.h"

#include "app/engine_launch.h"
#include "app/palette.h"
#include "app/taviro_configurator.h"
#include "i18n/translations.h"
#include "tournament/tournament_dialogs.h"
#include "versus/command_line.h"

#include <QCheckBox>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

namespace taviro {

TournamentManager::TournamentManager(TaviroConfigurator& application)
    : app(application)
{
    // The result prompt follows this manager's own launches only.
    connect(app.launcher, &EngineLauncher::finished, this, [this](int token, int) {
        if (running_launch && running_launch->id == token)
            _on_engine_exit(*running_launch);
    });
}

TournamentManager::~TournamentManager() = default;

void TournamentManager::start()
{
    if (!TournamentState::start())
        return;
    if (start_btn)
        start_btn->setEnabled(false);
    redraw_bracket();
    update_labels();
    app.dialogs.info(app.root, t(QStringLiteral("tab_tournament")), t(QStringLiteral("tournament_started")));
}

int TournamentManager::_ai_level() const
{
    return std::clamp(ai_level_from_text(app.diff_var()), 1, 8);
}

void TournamentManager::fight()
{
    if (!started || !current_match) {
        app.dialogs.info(app.root, t(QStringLiteral("tab_tournament")), t(QStringLiteral("start_tournament_first")));
        return;
    }
    // One engine per match: its result is still to come.
    if (running_launch)
        return;
    const auto [side0, side1] = _current_pair();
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
        redraw_bracket();
        update_labels();
        return;
    }

    if (resolve_engine_executable(app.ws->base_path).isEmpty()) {
        report_missing_engine(app.page_context());
        return;
    }
    const auto [stage_name, stage_path] = _get_random_stage();
    current_stage_name = stage_name;
    update_labels();

    const bool spectator = spectator_var && spectator_var->isChecked();
    MatchLaunch launch;
    launch.motif = app.ws->active_motif_path;
    launch.p1 = *side0;
    launch.p2 = *side1;
    launch.p1_cpu = spectator || side0->cpu;
    launch.p2_cpu = spectator || side1->cpu;
    launch.ai_level = _ai_level();
    launch.stage_path = stage_path;
    launch.rematch = is_draw_rematch;
    launch.resolution = get_resolution_flags();

    const EngineLauncher::Launch started_engine = app.launcher->launch(match_arguments(launch), app.ws->base_path);
    if (!started_engine.started()) {
        app.dialogs.error(app.root, t(QStringLiteral("launch_error")), started_engine.error);
        return;
    }
    running_launch = MatchLaunchToken{started_engine.token, drawing_serial, *current_match};
    _set_fight_enabled(false);
}

void TournamentManager::_on_engine_exit(const MatchLaunchToken& token)
{
    // A launch forgotten by a new drawing or a reset has nothing left to report.
    if (!running_launch || running_launch->id != token.id)
        return;
    running_launch.reset();
    _set_fight_enabled(true);
    if (_token_current(token))
        _show_winner_dialog();
}

bool TournamentManager::_token_current(const MatchLaunchToken& token) const
{
    return drawn && started && token.drawing_serial == drawing_serial && current_match && *current_match == token.match;
}

void TournamentManager::_forget_launch()
{
    running_launch.reset();
    _set_fight_enabled(true);
    if (winner_dialog)
        winner_dialog->close();
}

void TournamentManager::_set_fight_enabled(bool enabled)
{
    if (QWidget* button = w.value(QStringLiteral("fight")))
        button->setEnabled(enabled);
}

void TournamentManager::_show_winner_dialog()
{
    const auto [side0, side1] = _current_pair();
    if (!side0 || !side1 || !current_match)
        return;
    if (winner_dialog)
        winner_dialog->close();
    const MatchLaunchToken token{0, drawing_serial, *current_match};
    // Each answer counts only for the match the dialog was opened for.
    const auto answer = [this, token](auto record) {
        return [this, token, record] {
            if (winner_dialog)
                winner_dialog->close();
            if (_token_current(token))
                record();
        };
    };
    winner_dialog = open_winner_dialog(app.root, side0->name, side1->name, answer([this] { declare_winner(0); }),
                                       answer([this] { declare_winner(1); }), answer([this] { declare_draw(); }));
}

void TournamentManager::declare_winner(int side)
{
    const auto [side0, side1] = _current_pair();
    const PlayerPtr winner = side == 0 ? side0 : side1;
    const Win outcome = record_win(side);
    if (outcome == Win::Ignored)
        return;
    redraw_bracket();
    update_labels();
    if (outcome == Win::Champion)
        _show_champion(winner->name);
}

void TournamentManager::declare_draw()
{
    const Draw outcome = record_draw();
    if (outcome == Draw::Ignored)
        return;
    if (outcome == Draw::Rematch) {
        update_labels();
        app.dialogs.info(app.root, t(QStringLiteral("tab_tournament")), t(QStringLiteral("draw_info")));
        fight();
        return;
    }
    app.dialogs.info(app.root, t(QStringLiteral("tab_tournament")), t(QStringLiteral("double_draw")));
    redraw_bracket();
    update_labels();
}

void TournamentManager::_show_champion(const QString& name)
{
    open_champion_window(app.root, name, [this] { show_stats(); });
}

} // namespace taviro
