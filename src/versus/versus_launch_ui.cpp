// START and Preview of the Quick Versus page: read the page, build the
// command line and start the engine.
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "i18n/translations.h"
#include "versus/command_line.h"
#include "versus/player_slot_widget.h"

#include <QCheckBox>
#include <QMainWindow>

namespace taviro {

namespace {

MatchSetup page_state(const TaviroConfigurator& app)
{
    MatchSetup setup;
    if (app.ws->active_motif_path)
        setup.screenpack = *app.ws->active_motif_path;
    for (const PlayerSlot* slot : app.p_slots) {
        SlotState state;
        state.player = slot->player();
        state.enabled = slot->enabled_flag();
        state.character = slot->char_var();
        state.life = slot->life_var();
        state.power = slot->power_var();
        state.color = slot->color_var();
        state.cpu = slot->computer();
        setup.slot_states.push_back(state);
    }
    setup.difficulty = app.diff_var();
    setup.team_mode = app.team_mode_var();
    setup.stage = app.stage_var();
    setup.time = app.time_var();
    setup.rounds = app.rounds_var();
    setup.lifebars_on = app.lifebars_chk->isChecked();
    setup.music_on = app.music_chk->isChecked();
    setup.sound_on = app.sound_chk->isChecked();
    setup.joy_on = app.joy_chk->isChecked();
    return setup;
}

} // namespace

void TaviroConfigurator::start_match()
{
    // One engine per START: the one running still has the match.
    if (launcher->running())
        return;
    if (resolve_engine_executable(ws->base_path).isEmpty()) {
        report_missing_engine(page_context());
        return;
    }
    const MatchCommand command = build_match_command(page_state(*this), [this](const QString& name) { return ws->resolve_char_path(name); });
    if (command.player_count < 2) {
        dialogs.warning(root, t(QStringLiteral("tab_quickversus")), t(QStringLiteral("need_2_chars")));
        return;
    }
    launch_engine(command.args);
}

void TaviroConfigurator::preview_stage()
{
    if (launcher->running())
        return;
    const std::optional<QStringList> args = build_preview_command(stage_var());
    if (!args) {
        dialogs.warning(root, t(QStringLiteral("preview")), t(QStringLiteral("select_stage_first")));
        return;
    }
    if (resolve_engine_executable(ws->base_path).isEmpty())
        return;
    // A preview that cannot start is reported like START's launch failure.
    launch_engine(*args);
}

} // namespace taviro
