// Statistics window, Save Bracket and New Tournament.
#include "tournament/tournament_manager.h"

#include "app/taviro_configurator.h"
#include "common/file_io.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_dialogs.h"
#include "tournament/tournament_texts.h"

#include <QMainWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace taviro {

void TournamentManager::show_stats()
{
    if (stats.empty()) {
        app.dialogs.info(app.root, t(QStringLiteral("show_statistics")), t(QStringLiteral("no_stats")));
        return;
    }
    // The window keeps the figures it opened with; a language switch re-words them.
    open_stats_window(app.root, [shown = stats, total = total_matches] { return stats_text(shown, total); });
}

void TournamentManager::save_bracket()
{
    if (!drawn) {
        app.dialogs.info(app.root, t(QStringLiteral("save_bracket")), t(QStringLiteral("no_bracket")));
        return;
    }
    QString file = app.dialogs.save_file(app.root, t(QStringLiteral("save_bracket")), app.ws->base_path,
                                         QStringLiteral("JSON (*.json)"), QStringLiteral("json"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".json");
    const QString full_path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    QString reason;
    if (!write_file_atomic(file, bracket_json(*this), &reason)) {
        app.dialogs.error(app.root, t(QStringLiteral("error")), full_path + QStringLiteral(":\n") + reason);
        return;
    }
    app.dialogs.info(app.root, t(QStringLiteral("save_bracket")), t(QStringLiteral("bracket_saved")) + QStringLiteral(":\n") + full_path);
}

void TournamentManager::reset()
{
    reset_state();
    _forget_launch();
    if (start_btn)
        start_btn->setEnabled(false);
    for (const TournamentSlot& slot : participant_slots) {
        slot.combo->setCurrentIndex(-1);
        slot.combo->setEditText(QString());
        slot.cpu_chk->setChecked(false);
    }
    if (spectator_var)
        spectator_var->setChecked(false);
    if (canvas)
        canvas->set_items({});
    update_labels();
    update_slot_visibility();
    redraw_bracket();
}

} // namespace taviro
