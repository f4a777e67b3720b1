// The character and stage choices of the match pages, built from the
// roster's tables.
#include "app/taviro_configurator.h"

#include "catalogue/char_choices.h"
#include "catalogue/stage_choice.h"
#include "tournament/tournament_page.h"

#include <QComboBox>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStringListModel>
#include <utility>

namespace taviro {

void TaviroConfigurator::refresh_character_dropdowns()
{
    CharacterChoices built = character_choices_of(*ws->roster->char_model());
    ws->char_launch_map = std::move(built.launch_map);
    ws->stage_choices = stage_choices_of(*ws->roster->stage_model());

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

    // The stage boxes follow the choices themselves.
    emit ws->choices_changed();
    if (tournament_page_)
        tournament_page_->refresh_dropdowns(built.choices);
}

} // namespace taviro
