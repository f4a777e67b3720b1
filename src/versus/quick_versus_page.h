#pragma once
// The Quick Versus page: eight player slots in two teams, the match options,
// the stage and music choice, START, Preview and New Match. A match is set up
// here and started through the one engine launcher; nothing of it is saved.

#include "app/page_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace taviro {

class ChoiceListModel;
class FreeSpinBox;
class PlayerSlot;
class TreeListing;

class QuickVersusPage : public QWidget {
    Q_OBJECT
public:
    // The page is named "page_QuickVersus"; its slots "slot_P1" ... "slot_P8".
    QuickVersusPage(const PageContext& context, QWidget* parent = nullptr);

    // The slot layout rule of the current team mode (Single shows P1 and P2
    // only and clears the other slots' flags; other modes show all eight).
    void on_team_mode_change();
    // Builds the optional slots (P3 to P8) not built yet. The page is built
    // with P1 and P2 only, which is what it shows at start; the program calls
    // this right after the window's first paint.
    void build_remaining_slots();
    // Back to a new match; difficulty, rounds, Sound and Joystick stay.
    void new_match();
    // START and Preview: build the command line and start the engine.
    void start_match();
    void preview_stage();

    // The music box (music_selector_ui.cpp). `tree`: a listing of the engine
    // folder taken by Load All.
    QStringList list_sound_files(const TreeListing* tree = nullptr) const;
    void refresh_music_list(bool prefer_default = true, const TreeListing* tree = nullptr);
    QString parse_stage_music(const QString& stage_text) const;
    void on_stage_selected_for_music();
    void browse_music();
    // Empty optional: no music (Music off); empty text: the engine's default.
    std::optional<QString> resolve_music_for_launch() const;

    // The text of the difficulty spin box (the tournament's computer level too).
    QString diff_var() const;
    // The engine's words, whatever language the boxes show them in: the team
    // mode ("Single", "Simul", "Tag", "Turns"); the stage as its path,
    // "random" or the text as typed.
    QString team_mode_var() const;
    QString stage_var() const;
    QString music_var() const;
    QString rounds_var() const;
    QString time_var() const;

signals:
    // A guide button was pressed: the program opens a guide window.
    void guide_requested(const QString& title, const QString& body);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void connect_controls();
    void relabel();
    // START shows a running match, and START and Preview rest (saying why)
    // while an engine runs.
    void show_engine_state();
    // The stage box offers the workspace's stage choices ("random" in the
    // interface language); what it shows stays.
    void refresh_stage_choices();
    // The slot at `index` (page order), in its place in its team box.
    PlayerSlot* make_player_slot(size_t index);
    std::vector<PlayerSlot*> built_slots() const;

    PageContext context_;
    // Slots in page order P1, P3, P5, P7, P2, P4, P6, P8; null until built.
    std::array<PlayerSlot*, 8> p_slots_{};
    QGroupBox* team1_ = nullptr;
    QGroupBox* team2_ = nullptr;
    QComboBox* team_mode_combo_ = nullptr;
    QComboBox* rounds_combo_ = nullptr;
    QComboBox* time_combo_ = nullptr;
    QComboBox* music_combo_ = nullptr;
    QComboBox* stage_combo_ = nullptr;
    ChoiceListModel* stage_list_ = nullptr;
    // Free text: a typed 12 stays 12.
    FreeSpinBox* diff_spin_ = nullptr;
    QCheckBox* music_chk_ = nullptr;
    QCheckBox* sound_chk_ = nullptr;
    QCheckBox* joy_chk_ = nullptr;
    QCheckBox* lifebars_chk_ = nullptr;
    QCheckBox* network_cb_ = nullptr;
    QLabel* lbl_music_ = nullptr;
    QLabel* lbl_team_mode_ = nullptr;
    QLabel* lbl_diff_ = nullptr;
    QLabel* lbl_rounds_ = nullptr;
    QLabel* lbl_time_ = nullptr;
    QLabel* lbl_stage_ = nullptr;
    QPushButton* btn_music_browse_ = nullptr;
    QPushButton* btn_net_guide_ = nullptr;
    QPushButton* btn_taviro_net_ = nullptr;
    QPushButton* btn_random_ = nullptr;
    QPushButton* btn_preview_ = nullptr;
    QPushButton* btn_start_ = nullptr;
    QPushButton* btn_new_match_ = nullptr;
};

} // namespace taviro
