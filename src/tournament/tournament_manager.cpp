// The tournament's bracket operations: collecting the participants, drawing
// the seeded bracket and choosing a stage for a match.
#include "tournament/tournament_manager.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "catalogue/roster_table_model.h"
#include "i18n/counted_texts.h"
#include "i18n/translations.h"

namespace taviro {

// The collecting itself is done by the free `collect_players`; this member adds the workspace's
// name lookup, so that each engine path comes from the same resolver that Load Bracket and the
// offer to continue use.
std::vector<PlayerPtr> TournamentManager::_collect_players(const std::vector<ParticipantEntry>& rows, int format) const
{
    Workspace& workspace = context_.workspace;
    return collect_players(rows, format, [&workspace](const QString& name) { return workspace.resolve_char_path(name); });
}

void TournamentManager::draw(const std::vector<ParticipantEntry>& rows, int format, bool keep_order, TournamentType kind)
{
    std::vector<PlayerPtr> players = _collect_players(rows, format);
    const int n = static_cast<int>(players.size());
    // The checks count the players actually collected, not `format`. Fewer than two gets its own
    // message whatever the tournament type.
    if (n < 2) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("tab_tournament")), t(QStringLiteral("need_2_participants")));
        return;
    }
    // Every type other than Double takes the round robin wording here.
    if (n < min_players(kind) || n > max_players(kind)) {
        const QString key = kind == TournamentType::Double ? QStringLiteral("double_players_range") : QStringLiteral("round_robin_players_range");
        context_.dialogs.warning(context_.window, t(QStringLiteral("tab_tournament")), t(key, {{QStringLiteral("n"), QString::number(n)}}));
        return;
    }
    // Asked only after the counts are accepted, so a drawing that cannot happen never asks. Up to
    // this point nothing of the running event has been changed.
    if (!_may_discard(t(QStringLiteral("drawing"))))
        return;
    // A null generator keeps the list order. The vector is moved away here, which is why the
    // closing message uses `n`.
    draw_players(std::move(players), keep_order ? nullptr : &context_.rng, kind);
    // A result still on its way belongs to the bracket just replaced.
    _forget_launch();
    _write_state();
    emit bracket_changed();
    const QString key = kind == TournamentType::Double       ? QStringLiteral("double_drawn")
                        : kind == TournamentType::RoundRobin ? QStringLiteral("round_robin_drawn")
                                                             : QStringLiteral("bracket_drawn");
    context_.dialogs.info(context_.window, t(QStringLiteral("drawing")), tn(key, n, {{QStringLiteral("size"), QString::number(_next_pow2(n))}}));
}

std::pair<QString, QString> TournamentManager::_get_random_stage()
{
    // Without a roster an empty list is passed on, so `choose_random_stage` settles that case too.
    // It draws from the same generator as the seeding.
    const RosterTableModel* stages = context_.workspace.roster ? context_.workspace.roster->stage_model() : nullptr;
    return choose_random_stage(stages ? stages->rows() : std::vector<QStringList>{}, context_.rng);
}

} // namespace taviro
