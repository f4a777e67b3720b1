// START and Preview of the Quick Versus page: read the page, build the
// command line and start the engine.
#include "versus/quick_versus_page.h"

#include "app/engine_launch.h"
#include "app/engine_launcher.h"
#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "i18n/translations.h"
#include "versus/command_line.h"
#include "versus/player_slot_widget.h"

#include <QCheckBox>

namespace taviro {

namespace {

// Starts the engine in the engine folder; an engine that cannot be started
// is reported with the system's reason.
void launch_engine(const PageContext& context, const QStringList& args)
{
    const EngineLauncher::Launch launch = context.launcher.launch(args, context.workspace.base_path);
    if (!launch.started())
        context.dialogs.error(context.window, t(QStringLiteral("launch_error")), launch.error);
}

} // namespace

void QuickVersusPage::start_match()
{
    // One engine per START: the one running still has the match.
    if (context_.launcher.running())
        return;
    Workspace& ws = context_.workspace;
    if (resolve_engine_executable(ws.base_path).isEmpty()) {
        report_missing_engine(context_);
        return;
    }
    // Every slot takes part in the command line, those not shown as off.
    build_remaining_slots();
    MatchSetup setup;
    if (ws.active_motif_path)
        setup.screenpack = *ws.active_motif_path;
    for (const PlayerSlot* slot : p_slots_) {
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
    setup.difficulty = diff_var();
    setup.team_mode = team_mode_var();
    setup.stage = stage_var();
    setup.time = time_var();
    setup.rounds = rounds_var();
    setup.lifebars_on = lifebars_chk_->isChecked();
    setup.music_on = music_chk_->isChecked();
    setup.sound_on = sound_chk_->isChecked();
    setup.joy_on = joy_chk_->isChecked();
    setup.window = ws.match_window;

    const MatchCommand command = build_match_command(setup, [&ws](const QString& name) { return ws.resolve_char_path(name); });
    if (command.player_count < 2) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("tab_quickversus")), t(QStringLiteral("need_2_chars")));
        return;
    }
    launch_engine(context_, command.args);
}

void QuickVersusPage::preview_stage()
{
    if (context_.launcher.running())
        return;
    const std::optional<QStringList> args = build_preview_command(stage_var(), context_.workspace.match_window);
    if (!args) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("preview")), t(QStringLiteral("select_stage_first")));
        return;
    }
    if (resolve_engine_executable(context_.workspace.base_path).isEmpty()) {
        // Silent in a folder without the engine; with no folder at all, say so.
        if (context_.workspace.base_path.isEmpty())
            report_missing_engine(context_);
        return;
    }
    // A preview that cannot start is reported like START's launch failure.
    launch_engine(context_, *args);
}

} // namespace taviro
