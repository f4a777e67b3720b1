// Statistics window, Save Bracket and New Tournament.
#include "tournament/tournament_manager.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "common/file_io.h"
#include "i18n/translations.h"
#include "tournament/tournament_dialogs.h"
#include "tournament/tournament_texts.h"

#include <QDir>
#include <QFileInfo>

namespace taviro {

void TournamentManager::show_stats()
{
    // An empty record set gets a message instead of an empty window.
    if (stats.empty()) {
        context_.dialogs.info(context_.window, t(QStringLiteral("show_statistics")), t(QStringLiteral("no_stats")));
        return;
    }
    // The window keeps the figures it opened with; a language switch re-words them.
    open_stats_window(context_.window, [shown = stats, total = total_matches] { return stats_text(shown, total); });
}

void TournamentManager::save_bracket()
{
    // A drawn bracket can be saved before its start as well as after its last match.
    if (!drawn) {
        context_.dialogs.info(context_.window, t(QStringLiteral("save_bracket")), t(QStringLiteral("no_bracket")));
        return;
    }
    QString file = context_.dialogs.save_file(context_.window, t(QStringLiteral("save_bracket")), context_.workspace.base_path,
                                         QStringLiteral("JSON (*.json)"), QStringLiteral("json"));
    if (file.isEmpty())
        return;
    // Only a missing suffix is filled in: "cup" becomes "cup.json", while "cup.txt" keeps its
    // name.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".json");
    // Used in the messages only; the write below takes `file`.
    const QString full_path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    QString reason;
    if (!write_file_atomic(file, bracket_json(*this), &reason)) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), full_path + QStringLiteral(":\n") + reason);
        return;
    }
    context_.dialogs.info(context_.window, t(QStringLiteral("save_bracket")), t(QStringLiteral("bracket_saved")) + QStringLiteral(":\n") + full_path);
}

void TournamentManager::reset()
{
    // Declining leaves the event, its file and a running launch as they were.
    if (!_may_discard(t(QStringLiteral("new_tournament"))))
        return;
    reset_state();
    // Has to follow `reset_state`, because `_write_state` goes by `drawn`: with nothing drawn it
    // removes the file, so the abandoned event is not offered again.
    _write_state();
    _forget_launch();
    // Set directly, without `labels_changed`, since the signals below refresh the page anyway.
    // Speed-up and the state file path outlast the reset.
    spectator_ = false;
    // The page empties its rows, clears the canvas and shows the hint.
    emit tournament_reset();
    emit bracket_changed();
}

} // namespace taviro
