#pragma once
// The tournament: bracket state, match flow and the Tournament page.

#include <QObject>
#include <QStringList>

class QWidget;

namespace taviro {

class TaviroConfigurator;

class TournamentManager : public QObject {
    Q_OBJECT
public:
    explicit TournamentManager(TaviroConfigurator& app);
    ~TournamentManager() override;

    // --- Page (src/tournament/tournament_page.cpp)
    void build_ui(QWidget* frame);
    void update_slot_visibility();
    void redraw_bracket();
    void refresh_dropdowns(const QStringList& choices);
    void refresh_ui_language();

    TaviroConfigurator& app;
};

} // namespace taviro
