// The tournament's bracket operations: collecting the participants, drawing
// the seeded bracket and choosing a stage for a match.
#include "tournament/tournament_manager.h"

#include "app/taviro_configurator.h"
#include "common/row_table_model.h"
#include "i18n/translations.h"

#include <QMainWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace taviro {

QString TournamentSlot::var() const
{
    return combo ? combo->currentText() : QString();
}

bool TournamentSlot::cpu() const
{
    return cpu_chk && cpu_chk->isChecked();
}

std::vector<PlayerPtr> TournamentManager::_collect_players() const
{
    std::vector<ParticipantEntry> rows;
    rows.reserve(participant_slots.size());
    for (const TournamentSlot& slot : participant_slots)
        rows.push_back({slot.var(), slot.cpu()});
    return collect_players(rows, format_var, [this](const QString& name) { return app.ws->resolve_char_path(name); });
}

void TournamentManager::draw()
{
    std::vector<PlayerPtr> players = _collect_players();
    if (players.size() < 2) {
        app.dialogs.warning(app.root, t(QStringLiteral("tab_tournament")), t(QStringLiteral("need_2_participants")));
        return;
    }
    const int n = static_cast<int>(players.size());
    const bool keep_order = seed_by_order && seed_by_order->isChecked();
    draw_players(std::move(players), keep_order ? nullptr : &app.rng);
    // A result still on its way belongs to the bracket just replaced.
    _forget_launch();
    if (start_btn)
        start_btn->setEnabled(true);
    redraw_bracket();
    update_labels();
    app.dialogs.info(app.root, t(QStringLiteral("drawing")),
                     t(QStringLiteral("bracket_drawn"), {{QStringLiteral("n"), QString::number(n)},
                                                         {QStringLiteral("size"), QString::number(_next_pow2(n))}}));
}

std::pair<QString, QString> TournamentManager::_get_random_stage()
{
    return choose_random_stage(app.ws->roster->stage_model()->rows(), app.rng);
}

} // namespace taviro
