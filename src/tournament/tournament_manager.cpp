#include "tournament/tournament_manager.h"

#include "app/taviro_configurator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace taviro {

TournamentManager::TournamentManager(TaviroConfigurator& application)
    : app(application)
{
}

TournamentManager::~TournamentManager() = default;

// The page is built by the tournament work; until then an empty frame.
void TournamentManager::build_ui(QWidget* frame)
{
    new QVBoxLayout(frame);
}

void TournamentManager::update_slot_visibility() {}
void TournamentManager::redraw_bracket() {}
void TournamentManager::refresh_dropdowns(const QStringList&) {}
void TournamentManager::refresh_ui_language() {}

} // namespace taviro
