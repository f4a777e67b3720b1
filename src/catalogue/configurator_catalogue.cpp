// The character and stage choices of the match pages, built from the
// roster's tables.
#include "app/taviro_configurator.h"

#include "catalogue/char_choices.h"
#include "catalogue/stage_choice.h"
#include "tournament/tournament_manager.h"

#include <QComboBox>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStringListModel>
#include <utility>

namespace taviro {

void TaviroConfigurator::refresh_character_dropdowns()
{
    // Only rows that name an existing definition file can be launched.
    const RosterTableModel* chars = ws->roster->char_model();
    std::vector<QStringList> launchable;
    launchable.reserve(size_t(chars->rowCount()));
    for (int r = 0; r < chars->rowCount(); ++r)
        if (chars->is_character(r))
            launchable.push_back(chars->row(r));
    CharacterChoices built = build_character_choices(launchable);
    ws->char_launch_map = std::move(built.launch_map);
    ws->stage_choices = build_stage_choices(ws->roster->stage_model()->rows());

    // A model reset would put item 0 into every editable box and fire change
    // signals: keep each box's text across the new list.
    std::vector<std::pair<QComboBox*, QString>> shown;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        if (box->model() == ws->char_choices_model)
            shown.emplace_back(box, box->currentText());
    {
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(shown.size());
        for (const auto& entry : shown)
            blockers.emplace_back(entry.first);
        ws->char_choices_model->setStringList(built.choices);
        for (const auto& [box, text] : shown)
            box->setCurrentText(text);
    }

    if (stage_combo) {
        // A plain string list model: refilling it costs far less than
        // clearing and adding items one by one.
        auto* stage_list = qobject_cast<QStringListModel*>(stage_combo->model());
        if (!stage_list) {
            stage_list = new QStringListModel(stage_combo);
            stage_combo->setModel(stage_list);
        }
        const QSignalBlocker block(stage_combo);
        const QString text = stage_combo->currentText();
        stage_list->setStringList(ws->stage_choices);
        const int index = stage_combo->findText(text);
        if (index >= 0)
            stage_combo->setCurrentIndex(index);
        else if (stage_combo->isEditable())
            stage_combo->setEditText(text);
    }
    if (tourney)
        tourney->refresh_dropdowns(built.choices);
}

} // namespace taviro
