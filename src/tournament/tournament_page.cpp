// The Tournament page: the participant panel with its options and buttons,
// the Current Match frame, and the bracket canvas.
#include "tournament/tournament_page.h"

#include "app/engine_launcher.h"
#include "app/palette.h"
#include "app/typed_text_widgets.h"
#include "app/workspace.h"
#include "i18n/counted_texts.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace taviro {

namespace {

// All 20 rows are built once and then only shown or hidden, so the largest entry of FORMATS must
// not exceed SLOT_COUNT. A larger format would be drawn with fewer rows on the page than it has
// players.
constexpr int SLOT_COUNT = 20;
constexpr int FORMATS[] = {4, 8, 12, 16, 20};

// The width is fixed from the digit width of the given point size, so a change of language leaves
// the button's size alone. chars counts widths of '0': with digits 7 px wide, chars = 10 gives 7 *
// 10 + 16 = 86 px. A caller has to pick chars wide enough for the longest translation.
QPushButton* page_button(QWidget* parent, const QString& name, const QString& background, int chars, int points = 9,
                         bool bold = false)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 5px 6px; %2 }"
                                    "QPushButton:hover { border: 1px solid #ddd; }"
                                    "QPushButton:disabled { color: #777; }")
                         .arg(background, font_css(points, bold)));
    QFont f = b->font();
    f.setPointSize(points);
    b->setFixedWidth(QFontMetrics(f).horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return b;
}

// The name serves both as object name and in the #name selector, which keeps the background and
// border on the box itself instead of passing them to its children. It therefore has to be a plain
// identifier. The top margin leaves room for the title above the border.
QGroupBox* labelled_frame(QWidget* parent, const QString& name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: %2; color: white; border: 1px solid #3a3a3a; margin-top: 14px; %3 }"
                                      "QGroupBox#%1::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: white; }")
                           .arg(name, QLatin1String(BG_PANEL), font_css(9)));
    return box;
}

// The %1 is filled with the accent colour in build(), where the sheet is set on the whole page and
// so reaches the boxes and radios below it. An indicator is 12 px plus a 1 px border on both
// sides, 14 px in all, so a radius of 7 px makes the radio round.
const QString CHECK_CSS = QStringLiteral(
    "QCheckBox, QRadioButton { color: white; spacing: 6px; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 12px; height: 12px; background: #222; border: 1px solid #888; }"
    "QRadioButton::indicator { border-radius: 7px; }"
    "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %1; border: 1px solid white; }");

} // namespace

// The manager is created from the member difficulty_text_, since the parameter has already been
// moved from. This relies on difficulty_text_ being declared before manager_ in the class, because
// members are initialised in declaration order.
TournamentPage::TournamentPage(const PageContext& context, std::function<QString()> difficulty_text, QWidget* parent,
                               Build build_time)
    : QWidget(parent)
    , context_(context)
    , difficulty_text_(std::move(difficulty_text))
    , manager_(std::make_unique<TournamentManager>(context, difficulty_text_))
{
    setObjectName(QStringLiteral("page_Tournament"));
    // Single shot, 100 ms: redraws the bracket once the page has its final
    // size (restarted each time the page is shown).
    redraw_timer_ = new QTimer(this);
    redraw_timer_->setObjectName(QStringLiteral("bracket_redraw_timer"));
    redraw_timer_->setSingleShot(true);
    redraw_timer_->setInterval(100);
    // The page may have been switched away during the 100 ms. The redraw is then skipped, and the
    // next show starts the timer again.
    connect(redraw_timer_, &QTimer::timeout, this, [this] {
        if (!isHidden())
            redraw_bracket();
    });
    // These connections are made before the controls may exist, so a signal can arrive on an
    // unbuilt page. The bracket, label, reset and fight handlers return early in that case, and
    // ensure_built() catches up with the manager's state later.
    connect(manager_.get(), &TournamentManager::bracket_changed, this, [this] { on_bracket_changed(); });
    connect(manager_.get(), &TournamentManager::labels_changed, this, [this] { update_labels(); });
    connect(manager_.get(), &TournamentManager::tournament_reset, this, [this] { on_tournament_reset(); });
    connect(manager_.get(), &TournamentManager::tournament_loaded, this, [this] { on_tournament_loaded(); });
    // Fight depends on two outside states, a running engine and a reading in progress. Both
    // signals lead to the same method, which asks for both states again, so the order in which
    // they arrive does not matter.
    connect(&context_.launcher, &EngineLauncher::running_changed, this, [this] { update_fight_button(); });
    connect(&context_.workspace, &Workspace::reading_changed, this, [this] { update_fight_button(); });

    // A page without a parent is its own window, so there is no surrounding window whose first
    // paint could be awaited. It is built at once, whatever build_time says.
    if (build_time == Build::Now || window() == this) {
        ensure_built();
        return;
    }
    // Three events can now trigger the build: the window's first paint, the first show of the page
    // and the timer below. Whichever comes first does the work, and ensure_built() turns the
    // others into no-ops.
    window()->installEventFilter(this);
    // Should the window never be painted (started minimised), build anyway.
    QTimer::singleShot(1000, this, [this] { ensure_built(); });
}

// Defined here and not in the header because the unique_ptr needs the complete TournamentManager
// to delete it, and the header only declares that class.
TournamentPage::~TournamentPage() = default;

// Safe to call repeatedly: only the first call builds. The order matters, since build() creates
// most controls without text, relabel() then fills in the texts, and a tournament that is already
// drawn is put on the finished controls last.
void TournamentPage::ensure_built()
{
    if (built_)
        return;
    // Set before build() runs, because build() calls on_bracket_changed(), which does nothing
    // while this flag is false. It also keeps a nested call from building a second set of
    // controls.
    built_ = true;
    // The filter may never have been installed, or may already have been removed by eventFilter().
    // Qt ignores the removal in both cases.
    if (window() != this)
        window()->removeEventFilter(this);
    build();
    relabel();
    // A tournament continued before the page was built.
    if (manager_->drawn)
        on_tournament_loaded();
}

bool TournamentPage::event(QEvent* event)
{
    // Sent by every show() of the page, also while the window itself is
    // still hidden, so each switch to the page counts.
    if (event->type() == QEvent::ShowToParent)
        on_shown();
    return QWidget::event(event);
}

// Building comes first, as the following steps work on the controls. Starting a running timer
// restarts its 100 ms, so several quick shows in a row end in one redraw.
void TournamentPage::on_shown()
{
    ensure_built();
    update_slot_visibility();
    update_cpu_level();
    redraw_timer_->start();
}

// Before the build relabel() returns at once. Nothing is lost by that, because ensure_built()
// calls it later, in the language set by then.
void TournamentPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QWidget::changeEvent(event);
}

void TournamentPage::build()
{
    auto* page_layout = new QHBoxLayout(this);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->setSpacing(0);
    setStyleSheet(CHECK_CSS.arg(QLatin1String(ACCENT)));

    // Participant panel
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("tournament_panel"));
    // The fixed widths belong together: 340 px for the scroll area plus the 10 px layout margin on
    // both sides make 360 px. Change one and the other has to follow, or the panel is cut off or
    // leaves a gap.
    left->setFixedWidth(360);
    left->setStyleSheet(QStringLiteral("QFrame#tournament_panel { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(10, 10, 10, 10);
    left_canvas_ = new QScrollArea(left);
    left_canvas_->setObjectName(QStringLiteral("participant_panel"));
    left_canvas_->setFixedWidth(340);
    left_canvas_->setFrameShape(QFrame::NoFrame);
    left_canvas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is shown permanently so that the width left for the rows stays the same when a
    // format adds or hides rows.
    left_canvas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    left_canvas_->setWidgetResizable(true);
    left_canvas_->setStyleSheet(QStringLiteral("QScrollArea#participant_panel { background: %1; }").arg(QLatin1String(BG_DARK)));
    left_layout->addWidget(left_canvas_);
    page_layout->addWidget(left);

    // Created without a parent and filled first; setWidget() below then makes the scroll area its
    // owner.
    left_inner_ = new QWidget();
    left_inner_->setObjectName(QStringLiteral("participant_inner"));
    left_inner_->setStyleSheet(QStringLiteral("QWidget#participant_inner { background: %1; }").arg(QLatin1String(BG_DARK)));
    build_panel(left_inner_);
    left_canvas_->setWidget(left_inner_);
    // Placing the panel restyles every box in it, and Qt lays a box's list
    // out again on each restyle, shown or not: with thousands of characters
    // that is a walk over every row and an array per box. The boxes get the
    // list once styled.
    attach_choices();
    // The wheel scrolls the panel wherever the pointer is inside it, also over
    // a combo box, which would otherwise change its name.
    left_canvas_->installEventFilter(this);
    left_canvas_->viewport()->installEventFilter(this);
    left_canvas_->verticalScrollBar()->installEventFilter(this);
    // This reaches only the widgets that exist now. A control added to the panel after build()
    // needs the filter installed on it separately, or the wheel over it will not scroll the panel.
    for (QWidget* child : left_inner_->findChildren<QWidget*>())
        child->installEventFilter(this);
    // findChildren() returns the descendants but not the widget itself, so the inner frame gets
    // its own call.
    left_inner_->installEventFilter(this);

    // Bracket canvas
    auto* right = new QFrame(this);
    right->setObjectName(QStringLiteral("bracket_frame"));
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 10, 10, 10);
    // A bracket taller or wider than the page (17 to 20 players in a small
    // window) scrolls instead of being cut off; the canvas still fills the
    // view when the bracket fits.
    bracket_scroll_ = new QScrollArea(right);
    bracket_scroll_->setObjectName(QStringLiteral("bracket_scroll"));
    bracket_scroll_->setFrameShape(QFrame::NoFrame);
    bracket_scroll_->setWidgetResizable(true);
    bracket_scroll_->setStyleSheet(QStringLiteral("QScrollArea#bracket_scroll { background: %1; }").arg(QLatin1String(BRACKET_BG)));
    // Has no parent yet; the scroll area takes ownership in setWidget().
    canvas_ = new BracketCanvas();
    bracket_scroll_->setWidget(canvas_);
    right_layout->addWidget(build_bracket_bar(right));
    right_layout->addWidget(bracket_scroll_);
    page_layout->addWidget(right, 1);
    // A resize repaints directly instead of going through redraw_bracket(). That method delivers
    // pending layout requests, which could resize the canvas again from inside its own resize, and
    // it would also scroll the view back to the current match.
    connect(canvas_, &BracketCanvas::resized, this, [this] { _paint_se_tree_or_hint(); });

    // Brings the new controls in line with the present state: rows 9 to 20 hidden for the default
    // format of 8, Start according to the manager, and Fight according to the launcher and the
    // reading.
    update_slot_visibility();
    on_bracket_changed();
    update_fight_button();
}

// Without a shared list the boxes stay plain text fields with empty lists, and the reset hooks are
// not connected. It is meant to run once per page, since a second call would connect the hooks
// twice.
void TournamentPage::attach_choices()
{
    QStringListModel* choices = context_.workspace.char_choices_model;
    if (!choices)
        return;
    for (const ParticipantRow& row : rows_) {
        row.combo->setModel(choices);
        // Taking a filled model makes a combo box select its first entry. Clearing index and text
        // leaves the row empty, which is how an unused slot looks.
        row.combo->setCurrentIndex(-1);
        row.combo->setEditText(QString());
    }
    // A reset of the shared choice list puts its first item into every
    // editable box: keep what each row held. Connected after the boxes took
    // the list, so this runs after their own reset.
    connect(choices, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        saved_slot_texts_.clear();
        for (const ParticipantRow& row : rows_)
            saved_slot_texts_ << row.combo->currentText();
    });
    connect(choices, &QAbstractItemModel::modelReset, this, [this] {
        // Bounded by both lists, so a reset without a matching save restores nothing instead of
        // reading past the end.
        for (size_t i = 0; i < rows_.size() && static_cast<qsizetype>(i) < saved_slot_texts_.size(); ++i) {
            QComboBox* combo = rows_[i].combo;
            // Blocked so that the detour through an empty text is not reported as a change of the
            // row.
            const QSignalBlocker block(combo);
            // The index goes first, because changing it rewrites the edit text. In the reverse
            // order the restored name would be wiped. With index -1 a typed name that is not in
            // the list survives as well.
            combo->setCurrentIndex(-1);
            combo->setEditText(saved_slot_texts_[static_cast<qsizetype>(i)]);
        }
    });
}

// Creates the panel from top to bottom, except for the format and type frames, which are inserted
// above the rows afterwards. Texts mostly come from relabel(), and clicks go straight to the
// manager, whose signals bring the results back to the page.
void TournamentPage::build_panel(QWidget* inner_frame)
{
    auto* inner = new QVBoxLayout(inner_frame);
    inner->setContentsMargins(0, 0, 4, 0);
    inner->setSpacing(0);

    participants_ = new QLabel(inner_frame);
    participants_->setObjectName(QStringLiteral("participants"));
    participants_->setStyleSheet(QStringLiteral("color: %1; margin-bottom: 6px; ").arg(QLatin1String(FG_GRAY)) + font_css(10, true));
    inner->addWidget(participants_, 0, Qt::AlignLeft);

    // Object names and shown numbers start at 1 while rows_ starts at 0: rows_[0] is slot_combo_1,
    // shown as 01.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto* row = new QFrame(inner_frame);
        row->setObjectName(QStringLiteral("slot_row_%1").arg(i + 1));
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 1, 0, 1);
        row_layout->setSpacing(4);
        auto* number = new QLabel(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), row);
        number->setStyleSheet(QStringLiteral("color: #666; ") + font_css(8));
        number->setFixedWidth(QFontMetrics(number->font()).horizontalAdvance(QLatin1Char('0')) * 3 + 4);
        auto* combo = new QComboBox(row);
        combo->setObjectName(QStringLiteral("slot_combo_%1").arg(i + 1));
        combo->setEditable(true);
        // Typed names stay in their row; the shared choice list is the roster's.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The width comes from the minimum length of 18 characters and not from the longest entry.
        // A long name therefore cannot widen the row, and the box need not measure the whole list.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(18);
        // The shared choice list is set once the panel has its place and
        // style (see build).
        offer_entries_in_popup(combo, Qt::MatchContains);
        // With uniform sizes the view measures one entry and uses its height for the rest, which
        // keeps opening a list of thousands of names quick.
        if (auto* list = qobject_cast<QListView*>(combo->view()))
            list->setUniformItemSizes(true);
        auto* cpu = new QCheckBox(row);
        cpu->setObjectName(QStringLiteral("slot_cpu_%1").arg(i + 1));
        cpu->setStyleSheet(QStringLiteral("margin: 0 2px;"));
        row_layout->addWidget(number);
        row_layout->addWidget(combo, 1);
        row_layout->addWidget(cpu);
        inner->addWidget(row);
        rows_.push_back({row, combo, cpu});
    }
    seed_by_order_ = new QCheckBox(inner_frame);
    seed_by_order_->setObjectName(QStringLiteral("seed_order"));
    seed_by_order_->setChecked(true);
    seed_by_order_->setStyleSheet(QStringLiteral("margin: 4px 0;"));
    inner->addWidget(seed_by_order_, 0, Qt::AlignLeft);
    inner->addSpacing(6);

    format_frame_ = labelled_frame(inner_frame, QStringLiteral("format"));
    auto* format_layout = new QVBoxLayout(format_frame_);
    format_layout->setContentsMargins(8, 10, 8, 6);
    auto* format_group = new QButtonGroup(format_frame_);
    for (int n : FORMATS) {
        auto* radio = new QRadioButton(format_frame_);
        radio->setObjectName(QStringLiteral("format_%1").arg(n));
        // Checked before the toggled connection is made, so the initial choice does not run the
        // handler.
        radio->setChecked(n == format_);
        format_group->addButton(radio, n);
        format_layout->addWidget(radio, 0, Qt::AlignLeft);
        format_radios_.emplace_back(radio, n);
        // A change of format fires twice, off for the old button and on for the new one; only the
        // second counts. Going from 16 to 8 hides and empties rows 9 to 16 immediately.
        connect(radio, &QRadioButton::toggled, this, [this, n](bool on) {
            if (!on)
                return;
            format_ = n;
            update_slot_visibility();
        });
    }
    // The format comes first: choosing more rows then adds them below it, so
    // its buttons never move away from under the pointer.
    inner->insertWidget(0, format_frame_);
    inner->insertSpacing(1, 8);
    // The frame has to be built before it can be inserted. The positions depend on this order:
    // format frame 0, space 1, type frame 2, space 3, and after them the participants heading and
    // the rows.
    build_type_frame(inner_frame);
    inner->insertWidget(2, type_frame_);
    inner->insertSpacing(3, 8);

    speedup_ = new QCheckBox(inner_frame);
    speedup_->setObjectName(QStringLiteral("speed_up_cpu"));
    inner->addWidget(speedup_, 0, Qt::AlignLeft);
    spectator_ = new QCheckBox(inner_frame);
    spectator_->setObjectName(QStringLiteral("spectator"));
    spectator_->setStyleSheet(QStringLiteral("margin: 2px 0;"));
    // Taken over from the manager before the connection below exists, so showing its state does
    // not call back into it.
    spectator_->setChecked(manager_->spectator());
    inner->addWidget(spectator_, 0, Qt::AlignLeft);
    connect(spectator_, &QCheckBox::toggled, manager_.get(), &TournamentManager::set_spectator);
    connect(speedup_, &QCheckBox::toggled, manager_.get(), &TournamentManager::set_speed_up);
    cpu_level_ = new QLabel(inner_frame);
    cpu_level_->setObjectName(QStringLiteral("cpu_level"));
    cpu_level_->setStyleSheet(QStringLiteral("color: %1; margin: 2px 0 4px 0; ").arg(QLatin1String(FG_GRAY)) + font_css(8));
    cpu_level_->setWordWrap(true);
    inner->addWidget(cpu_level_);

    auto* button_row = new QHBoxLayout();
    button_row->setContentsMargins(0, 6, 0, 6);
    button_row->setSpacing(4);
    drawing_ = page_button(inner_frame, QStringLiteral("drawing"), QLatin1String(ACCENT), 10);
    start_ = page_button(inner_frame, QStringLiteral("start_tournament"), QStringLiteral("#228B22"), 10);
    // Start stays off until on_bracket_changed() finds a bracket that is drawn but not yet
    // started.
    start_->setEnabled(false);
    button_row->addWidget(drawing_);
    button_row->addWidget(start_);
    button_row->addStretch();
    inner->addLayout(button_row);
    // The controls are read at the moment of the click. All 20 rows are handed over, the hidden
    // ones empty, and format_ tells the manager which size was chosen.
    connect(drawing_, &QPushButton::clicked, this, [this] {
        manager_->draw(participant_entries(), format_, seed_by_order_->isChecked(), type_);
    });
    connect(start_, &QPushButton::clicked, manager_.get(), &TournamentManager::start);

    // This button is only created here and not added to the layout. It has to exist before
    // build_file_buttons() runs, whereas show_stats_ is placed below whatever that method adds.
    save_ = page_button(inner_frame, QStringLiteral("save_bracket"), QStringLiteral("#555"), 18);
    show_stats_ = page_button(inner_frame, QStringLiteral("show_statistics"), QStringLiteral("#444"), 18);
    build_file_buttons(inner_frame, inner);
    inner->addSpacing(6);
    inner->addWidget(show_stats_, 0, Qt::AlignLeft);
    inner->addSpacing(2);
    connect(save_, &QPushButton::clicked, manager_.get(), &TournamentManager::save_bracket);
    connect(show_stats_, &QPushButton::clicked, manager_.get(), &TournamentManager::show_stats);

    fight_frame_ = labelled_frame(inner_frame, QStringLiteral("current_match"));
    auto* fight_layout = new QVBoxLayout(fight_frame_);
    fight_layout->setContentsMargins(8, 12, 8, 8);
    fight_layout->setSpacing(0);
    match_label_ = new QLabel(QStringLiteral("\u2014 vs \u2014"), fight_frame_);
    match_label_->setObjectName(QStringLiteral("match_label"));
    match_label_->setStyleSheet(QStringLiteral("color: white; margin: 4px 0; ") + font_css(11, true));
    stage_label_ = new QLabel(fight_frame_);
    stage_label_->setObjectName(QStringLiteral("stage_label"));
    stage_label_->setStyleSheet(QStringLiteral("color: #aaa; ") + font_css(9));
    round_label_ = new QLabel(fight_frame_);
    round_label_->setObjectName(QStringLiteral("round_label"));
    round_label_->setStyleSheet(QStringLiteral("color: %1; margin: 4px 0; ").arg(QLatin1String(FG_GRAY)) + font_css(8));
    // Long names wrap at 280 px instead of widening the panel. Its horizontal scroll bar is
    // switched off, so anything wider would be out of reach.
    for (QLabel* label : {match_label_, stage_label_}) {
        label->setWordWrap(true);
        label->setMaximumWidth(280);
    }
    fight_ = page_button(fight_frame_, QStringLiteral("fight"), QStringLiteral("#228B22"), 18, 11, true);
    new_tournament_ = page_button(fight_frame_, QStringLiteral("new_tournament"), QStringLiteral("#555"), 18);
    fight_layout->addWidget(match_label_);
    fight_layout->addWidget(stage_label_);
    fight_layout->addWidget(round_label_);
    for (QPushButton* b : {fight_, new_tournament_}) {
        fight_layout->addSpacing(4);
        fight_layout->addWidget(b, 0, Qt::AlignLeft);
        fight_layout->addSpacing(4);
    }
    inner->addSpacing(8);
    inner->addWidget(fight_frame_);
    inner->addSpacing(8);
    inner->addStretch();
    connect(fight_, &QPushButton::clicked, manager_.get(), &TournamentManager::fight);
    connect(new_tournament_, &QPushButton::clicked, manager_.get(), &TournamentManager::reset);
}

// Entry i belongs to row i + 1, and empty rows are kept, so positions stay intact. Texts are
// passed on exactly as they stand in the boxes.
std::vector<ParticipantEntry> TournamentPage::participant_entries() const
{
    std::vector<ParticipantEntry> entries;
    entries.reserve(rows_.size());
    for (const ParticipantRow& row : rows_)
        entries.push_back({row.combo->currentText(), row.cpu_chk->isChecked()});
    return entries;
}

void TournamentPage::on_bracket_changed()
{
    if (!built_)
        return;
    // Start is open only between the draw and the first start: off with no bracket, on once drawn,
    // off again once started.
    start_->setEnabled(manager_->drawn && !manager_->started);
    redraw_bracket();
    update_labels();
}

// Empties all rows, hidden ones included, and the canvas. The chosen format, type, seeding and
// speed-up remain as the user set them.
void TournamentPage::on_tournament_reset()
{
    if (!built_)
        return;
    for (const ParticipantRow& row : rows_) {
        row.combo->setCurrentIndex(-1);
        row.combo->setEditText(QString());
        row.cpu_chk->setChecked(false);
    }
    // If the box was ticked, this emits toggled and so switches spectator mode off in the manager
    // too.
    spectator_->setChecked(false);
    canvas_->set_items({});
    update_slot_visibility();
}

void TournamentPage::update_fight_button()
{
    // Tests the button itself because signals can arrive before the page is built.
    if (!fight_)
        return;
    const bool busy = context_.launcher.running();
    const bool reading = context_.workspace.reading();
    fight_->setEnabled(!busy && !reading);
    // A running engine takes precedence: when both conditions hold, the tooltip gives engine_busy.
    // The text is translated here, which is why relabel() calls this method too.
    fight_->setToolTip(t(busy ? QStringLiteral("engine_busy") : reading ? QStringLiteral("wait_for_reading") : QStringLiteral("tip_fight")));
}

void TournamentPage::update_slot_visibility()
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const ParticipantRow& row = rows_[static_cast<size_t>(i)];
        const bool visible = i < format_;
        row.row->setVisible(visible);
        // Hidden rows are emptied, so a name does not linger where nobody sees it and still enter
        // the draw. The price is that switching from 16 to 8 and back returns rows 9 to 16 blank.
        if (!visible) {
            row.combo->setCurrentIndex(-1);
            row.combo->setEditText(QString());
            row.cpu_chk->setChecked(false);
        }
    }
    if (left_inner_)
        left_inner_->adjustSize();
}

void TournamentPage::refresh_dropdowns(const QStringList& choices)
{
    // Every row shares the choice list; the reset hooks keep each row's text.
    QStringListModel* model = context_.workspace.char_choices_model;
    // An unchanged list is left alone, since setStringList() resets the model and with it all
    // boxes.
    if (model && model->stringList() != choices)
        model->setStringList(choices);
}

// Holds the page's translated texts in one place, for the first build and for later language
// changes. A new control with text needs its line here. The calls at the end renew what depends on
// state as well as language: tooltip, match labels and bracket.
void TournamentPage::relabel()
{
    if (!built_)
        return;
    participants_->setText(t(QStringLiteral("participants")));
    seed_by_order_->setText(t(QStringLiteral("seed_order")));
    format_frame_->setTitle(t(QStringLiteral("format")));
    for (const auto& [radio, n] : format_radios_)
        radio->setText(tn(QStringLiteral("participants_n"), n));
    speedup_->setText(t(QStringLiteral("speed_up_cpu")));
    spectator_->setText(t(QStringLiteral("spectator")));
    drawing_->setText(t(QStringLiteral("drawing")));
    start_->setText(t(QStringLiteral("start_tournament")));
    save_->setText(t(QStringLiteral("save_bracket")));
    show_stats_->setText(t(QStringLiteral("show_statistics")));
    fight_frame_->setTitle(t(QStringLiteral("current_match")));
    fight_->setText(t(QStringLiteral("fight")));
    new_tournament_->setText(t(QStringLiteral("new_tournament")));
    drawing_->setToolTip(t(QStringLiteral("tip_drawing")));
    start_->setToolTip(t(QStringLiteral("tip_start_tournament")));
    save_->setToolTip(t(QStringLiteral("tip_save_bracket")));
    new_tournament_->setToolTip(t(QStringLiteral("tip_new_tournament")));
    int number = 0;
    for (const ParticipantRow& row : rows_) {
        row.cpu_chk->setText(t(QStringLiteral("cpu")));
        // The number is raised while the text is put together, so the first row is announced as 1.
        // It gives each otherwise identical box its own name for screen readers.
        row.combo->setAccessibleName(t(QStringLiteral("participant_n"), {{QStringLiteral("n"), QString::number(++number)}}));
    }
    canvas_->setAccessibleName(t(QStringLiteral("bracket")));
    relabel_extras();
    update_fight_button();
    update_labels();
    redraw_bracket();
}

void TournamentPage::update_labels()
{
    if (!match_label_)
        return;
    const MatchLabels labels = match_labels(*manager_, manager_->spectator());
    match_label_->setText(labels.match);
    stage_label_->setText(labels.stage);
    round_label_->setText(labels.round);
}

// Paints first and then scrolls to the current match, so the view is set for the new drawing. Does
// nothing until the canvas exists.
void TournamentPage::redraw_bracket()
{
    if (!canvas_)
        return;
    // Pending layout first, so the canvas has its current size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    _paint_se_tree_or_hint();
    _show_current_match();
}




// One wheel notch is 120 units, positive when turned away from the user, hence the minus sign. A
// notch towards the user in a view 600 px high gives 1 * 60, so the panel moves down 60 px. The
// step is at least 1 px, and setValue() keeps the result within the bar's range.
void TournamentPage::_wheel(QWheelEvent* event)
{
    const int units = -event->angleDelta().y() / 120;
    QScrollBar* bar = left_canvas_->verticalScrollBar();
    const int unit = std::max(1, left_canvas_->viewport()->height() / 10);
    bar->setValue(bar->value() + units * unit);
}

bool TournamentPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only relevant while the build is still pending. The filter is removed at the first paint so
    // that the build is queued once, and the event itself goes on to the window untouched.
    if (!built_ && watched == window() && (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)) {
        window()->removeEventFilter(this);
        // Queued, so the paint in progress reaches the screen first.
        QTimer::singleShot(0, this, [this] { ensure_built(); });
    }
    if (event->type() == QEvent::Wheel && left_canvas_) {
        // An open combo box list is a window of its own and scrolls itself.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true swallows the event, so a combo box under the pointer never sees it. A
        // widget in another window, such as an open list, fails the comparison and handles the
        // wheel itself.
        if (widget && widget->window() == left_canvas_->window()) {
            _wheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace taviro
