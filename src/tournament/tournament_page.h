#pragma once
// The Tournament page: the participant panel (20 rows, the options, the
// buttons and the Current Match frame) and the bracket canvas. It owns the
// tournament (TournamentManager), hands it the rows on Drawing and follows
// its signals; the manager never sees a control of the page.

#include "app/page_context.h"
#include "tournament/event_bracket.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWheelEvent;

namespace taviro {

class BracketCanvas;
class TournamentManager;
struct ParticipantEntry;
struct PaintItem;

class TournamentPage : public QWidget {
    Q_OBJECT
public:
    // When the page builds its controls: at once, or after the window's first
    // paint (or when the page is first shown, or a second later, whichever
    // comes first), so a window with a large start-up shows sooner.
    enum class Build { Now, AfterFirstPaint };

    // `difficulty_text` gives the Quick Versus difficulty (see TournamentManager).
    TournamentPage(const PageContext& context, std::function<QString()> difficulty_text, QWidget* parent = nullptr,
                   Build build = Build::Now);
    ~TournamentPage() override;

    TournamentManager& manager() { return *manager_; }

    // Shows rows 1..format and hides and empties the others.
    void update_slot_visibility();
    // Gives the rows' shared choice list these names; what each row holds stays.
    void refresh_dropdowns(const QStringList& choices);
    // Repaints the bracket canvas (the hint before any drawing).
    void redraw_bracket();
    // The match, stage and round labels from the current match.
    void update_labels();
    // Zooms the bracket so all of it shows in the view.
    void fit_bracket();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ParticipantRow {
        QFrame* row = nullptr;
        QComboBox* combo = nullptr;
        QCheckBox* cpu_chk = nullptr;
    };

    void ensure_built();
    void build();
    void build_panel(QWidget* inner_frame);
    // Gives the participant boxes the shared choice list, once they are styled.
    void attach_choices();
    void relabel();
    // Each time the page is shown: the rows, and the bracket once the page has its size.
    void on_shown();
    std::vector<ParticipantEntry> participant_entries() const;
    void on_tournament_reset();
    void on_bracket_changed();
    // Fight rests while any engine runs.
    void update_fight_button();
    // Painting without a layout flush, for resizes.
    void _paint_se_tree_or_hint();
    void _paint_se_tree(BracketCanvas* target);
    // Scrolls the bracket so the current match's boxes are in view.
    void _show_current_match();
    void _wheel(QWheelEvent* event);

    // --- Type, files and zoom (bracket_view_ui.cpp)
    void build_type_frame(QWidget* inner_frame);
    void build_file_buttons(QWidget* inner_frame, QVBoxLayout* inner);
    QWidget* build_bracket_bar(QWidget* parent);
    void relabel_extras();
    void arrange_file_buttons();
    // The type and players of a loaded or continued tournament.
    void on_tournament_loaded();
    void update_cpu_level();
    void set_zoom(double zoom);
    // The drawing at its natural size and its items there (image export, fit).
    QSize natural_size() const;
    std::vector<PaintItem> natural_items() const;

    PageContext context_;
    std::function<QString()> difficulty_text_;
    TournamentType type_ = TournamentType::Single;
    std::unique_ptr<TournamentManager> manager_;
    bool built_ = false;
    QTimer* redraw_timer_ = nullptr;
    int format_ = 8;
    QStringList saved_slot_texts_; // across a reset of the shared choice list

    std::vector<ParticipantRow> rows_;
    std::vector<std::pair<QRadioButton*, int>> format_radios_;
    QLabel* participants_ = nullptr;
    QCheckBox* seed_by_order_ = nullptr;
    QGroupBox* format_frame_ = nullptr;
    QCheckBox* speedup_ = nullptr;
    QCheckBox* spectator_ = nullptr;
    QPushButton* drawing_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* show_stats_ = nullptr;
    QGroupBox* fight_frame_ = nullptr;
    QPushButton* fight_ = nullptr;
    QPushButton* new_tournament_ = nullptr;
    QLabel* match_label_ = nullptr;
    QLabel* stage_label_ = nullptr;
    QLabel* round_label_ = nullptr;
    QScrollArea* left_canvas_ = nullptr;
    QWidget* left_inner_ = nullptr;
    QScrollArea* bracket_scroll_ = nullptr;
    BracketCanvas* canvas_ = nullptr;
    QGroupBox* type_frame_ = nullptr;
    std::vector<std::pair<QRadioButton*, TournamentType>> type_radios_;
    QLabel* cpu_level_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_image_ = nullptr;
    QPushButton* save_standings_ = nullptr;
    QGridLayout* file_grid_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLabel* zoom_label_ = nullptr;
};

} // namespace taviro
