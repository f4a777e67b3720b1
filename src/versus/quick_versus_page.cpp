// The Quick Versus page: two team boxes of four player slots around the "VS"
// sign, and the bottom panel with the match options, toggles, stage and START.
#include "versus/quick_versus_page.h"

#include "app/engine_launcher.h"
#include "app/palette.h"
#include "app/resize_watcher_widget.h"
#include "app/typed_text_widgets.h"
#include "app/window_keys_ui.h"
#include "app/workspace.h"
#include "catalogue/choice_list_model.h"
#include "catalogue/stage_choice_widgets.h"
#include "i18n/netplay_guides.h"
#include "i18n/translations.h"
#include "versus/music_selector.h"
#include "versus/player_slot_widget.h"
#include "versus/versus_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace taviro {

using namespace versus_ui;

namespace {

// Slot index -> player number: team 1 holds 1, 3, 5, 7 and team 2 2, 4, 6, 8.
constexpr int SLOT_PLAYERS[8] = {1, 3, 5, 7, 2, 4, 6, 8};

// The team modes as the engine names them, and the keys of their texts.
constexpr std::pair<const char*, const char*> TEAM_MODES[] = {
    {"Single", "team_mode_single"}, {"Simul", "team_mode_simul"}, {"Tag", "team_mode_tag"}, {"Turns", "team_mode_turns"}};

} // namespace

// The order matters. relabel() needs the widgets from build(), and the signals are connected after
// both so that filling the boxes runs no handlers. The team mode rule is then applied once by hand
// for the initial mode.
QuickVersusPage::QuickVersusPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    build();
    relabel();
    connect_controls();
    on_team_mode_change();
}

// Indexes 0 to 3 belong to team 1 and 4 to 7 to team 2, and the first row of each team is the
// mandatory one. Index 5, for example, gives team 2, row 1, player 4, optional.
PlayerSlot* QuickVersusPage::make_player_slot(size_t index)
{
    QGroupBox* team = index < 4 ? team1_ : team2_;
    const int row = int(index % 4);
    const QString background = team->property("team_background").toString();
    auto* slot = new PlayerSlot(SLOT_PLAYERS[index], row != 0, background, context_.workspace.char_choices_model, team);
    // The row serves as the layout position too, which holds only while a team's slots are created
    // from top to bottom. Later slots push in above the watermark, which build() adds behind the
    // first one. The cast is unchecked, so the team boxes must keep a vertical box layout.
    static_cast<QVBoxLayout*>(team->layout())->insertWidget(row, slot);
    return slot;
}

// Creates the slots that are still missing and may be called repeatedly, since existing slots are
// skipped. New slots start hidden while the mode is Single and visible otherwise.
void QuickVersusPage::build_remaining_slots()
{
    const bool single = team_mode_var() == QLatin1String("Single");
    for (size_t i = 0; i < p_slots_.size(); ++i) {
        if (p_slots_[i])
            continue;
        PlayerSlot* slot = make_player_slot(i);
        p_slots_[i] = slot;
        slot->setVisible(!single);
        // Tab goes down each team box, as if the slot had been built with the page.
        place_in_tab_order_after(slot, p_slots_[i - 1]);
    }
}

// Skips the null entries that p_slots_ holds until build_remaining_slots() has run. Code that
// touches all slots through this list therefore works before and after that.
std::vector<PlayerSlot*> QuickVersusPage::built_slots() const
{
    std::vector<PlayerSlot*> out;
    for (PlayerSlot* slot : p_slots_)
        if (slot)
            out.push_back(slot);
    return out;
}

void QuickVersusPage::build()
{
    QWidget* page = this;
    setObjectName(QStringLiteral("page_QuickVersus"));
    // A subclass of QWidget does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#page_QuickVersus { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(14, 8, 14, 10);
    outer->setSpacing(10);

    // Upper area: team 1, the VS sign, team 2.
    auto* upper = new QHBoxLayout();
    upper->setSpacing(8);
    team1_ = team_box(page, QStringLiteral("team1"), BLUE, "#3a7bd5");
    team2_ = team_box(page, QStringLiteral("team2"), RED, "#c0392b");

    auto* vs = new QLabel(QStringLiteral("VS"), page);
    vs->setObjectName(QStringLiteral("vs_sign"));
    vs->setAlignment(Qt::AlignCenter);
    vs->setFont(sign_font(42));
    // Transparent over the page's BG_DARK, so the glow follows the letters.
    vs->setStyleSheet(QStringLiteral("color: white; background: transparent; padding: 0 6px;"));
    auto* glow = new QGraphicsDropShadowEffect(vs);
    glow->setColor(QColor(255, 140, 0));
    glow->setBlurRadius(24);
    glow->setOffset(0, 0);
    vs->setGraphicsEffect(glow);

    upper->addWidget(team1_, 1);
    upper->addWidget(vs, 0, Qt::AlignCenter);
    upper->addWidget(team2_, 1);
    outer->addLayout(upper, 1);

    // P1 and P2 are what Single shows; the optional slots are built after the
    // first paint (build_remaining_slots), or as soon as a team mode needs them.
    for (size_t i : {size_t(0), size_t(4)})
        p_slots_[i] = make_player_slot(i);
    // Slots keep their places at the top of each box whatever is hidden.
    static_cast<QVBoxLayout*>(team1_->layout())->addWidget(new WatermarkLabel(QStringLiteral("1P"), team1_), 1);
    // The stretch of 1 gives the box's spare height to the watermark, which keeps the slots
    // together at the top.
    static_cast<QVBoxLayout*>(team2_->layout())->addWidget(new WatermarkLabel(QStringLiteral("2P"), team2_), 1);

    // Bottom panel.
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("qv_panel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("#qv_panel { background: %1; border: 1px ridge #444; border-radius: 4px; }"
                                        "QCheckBox { %2 }")
                             .arg(QLatin1String(BG_PANEL), font_css(9))
                         + check_box_css() + spin_box_css("#111"));
    auto* panel_row = new QHBoxLayout(panel);
    panel_row->setContentsMargins(12, 8, 12, 8);
    panel_row->setSpacing(14);

    // Options.
    auto* options = new QGridLayout();
    options->setHorizontalSpacing(8);
    options->setVerticalSpacing(3);
    lbl_music_ = caption(panel, QStringLiteral("lbl_music"), 9);
    music_combo_ = combo_box(panel, QStringLiteral("music_combo"), true, 28, {default_music_entry()});
    // A small minimum lets the panel shrink instead of being held open by long file names.
    music_combo_->setMinimumWidth(char_width(music_combo_, 12));
    btn_music_browse_ = flat_button(panel, QStringLiteral("btn_music_browse"), "#444");
    lbl_team_mode_ = caption(panel, QStringLiteral("lbl_team_mode"), 9);
    lbl_diff_ = caption(panel, QStringLiteral("lbl_diff"), 9);
    lbl_rounds_ = caption(panel, QStringLiteral("lbl_rounds"), 9);
    lbl_time_ = caption(panel, QStringLiteral("lbl_time"), 9);
    team_mode_combo_ = combo_box(panel, QStringLiteral("team_mode_combo"), false, 12, {});
    // The engine's word is stored as item data and only the text is translated. Entries must keep
    // the order of TEAM_MODES, as relabel() finds each text key by the entry's index.
    for (const auto& [mode, key] : TEAM_MODES)
        team_mode_combo_->addItem(t(QLatin1String(key)), QString::fromLatin1(mode));
    diff_spin_ = new FreeSpinBox(1, 8, 1, 4, panel);
    diff_spin_->setObjectName(QStringLiteral("diff_spin"));
    diff_spin_->set_width_chars(5);
    rounds_combo_ = combo_box(panel, QStringLiteral("rounds_combo"), true, 6,
                              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    rounds_combo_->setCurrentText(QStringLiteral("2"));
    time_combo_ = combo_box(panel, QStringLiteral("time_combo"), true, 6,
                            {QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("99")});
    time_combo_->setCurrentText(QStringLiteral("99"));
    options->addWidget(lbl_music_, 0, 0, 1, 4);
    options->addWidget(music_combo_, 1, 0, 1, 3);
    options->addWidget(btn_music_browse_, 1, 3);
    options->addWidget(lbl_team_mode_, 2, 0);
    options->addWidget(lbl_diff_, 2, 1);
    options->addWidget(lbl_rounds_, 2, 2);
    options->addWidget(lbl_time_, 2, 3);
    options->addWidget(team_mode_combo_, 3, 0);
    options->addWidget(diff_spin_, 3, 1);
    options->addWidget(rounds_combo_, 3, 2);
    options->addWidget(time_combo_, 3, 3);
    options->setRowMinimumHeight(1, 28);
    options->setRowStretch(4, 1);
    panel_row->addLayout(options);
    panel_row->addWidget(divider(panel));

    // Toggles.
    auto* toggles = new QVBoxLayout();
    toggles->setSpacing(2);
    // Each toggle starts checked and is placed below the previous one, so the order of the calls
    // is the order on screen.
    auto make_toggle = [&](const QString& name) {
        auto* check = new QCheckBox(panel);
        check->setObjectName(name);
        check->setChecked(true);
        check->setCursor(Qt::PointingHandCursor);
        toggles->addWidget(check);
        return check;
    };
    music_chk_ = make_toggle(QStringLiteral("chk_music"));
    sound_chk_ = make_toggle(QStringLiteral("chk_sound"));
    joy_chk_ = make_toggle(QStringLiteral("chk_joy"));
    lifebars_chk_ = make_toggle(QStringLiteral("chk_lifebars"));
    auto* net_row = new QHBoxLayout();
    net_row->setSpacing(6);
    network_cb_ = new QCheckBox(panel);
    network_cb_->setObjectName(QStringLiteral("network_cb"));
    network_cb_->setChecked(false);
    network_cb_->setEnabled(false); // online play is set up inside the engine, see the guides
    btn_net_guide_ = flat_button(panel, QStringLiteral("btn_net_guide"), "#444", 8);
    btn_taviro_net_ = flat_button(panel, QStringLiteral("btn_taviro_net"), "#555", 8);
    // The check box must stay at position 0 with the two buttons directly behind it: the reflow
    // rule below puts the buttons back at position 1.
    net_row->addWidget(network_cb_);
    net_row->addWidget(btn_net_guide_);
    net_row->addWidget(btn_taviro_net_);
    net_row->addStretch(1);
    toggles->addLayout(net_row);
    // Where the window is too narrow for the network line, the two guide
    // buttons move to a line of their own below it.
    auto* guide_row = new QHBoxLayout();
    guide_row->setSpacing(6);
    // The stretch is all this line holds at first. Buttons inserted at position 0 go in front of
    // it and so sit at the left.
    guide_row->addStretch(1);
    toggles->addLayout(guide_row);
    toggles->addStretch(1);
    panel_row->addLayout(toggles);
    panel_row->addWidget(divider(panel));

    // Stage.
    auto* stage = new QVBoxLayout();
    stage->setSpacing(3);
    lbl_stage_ = caption(panel, QStringLiteral("lbl_stage"), 9);
    stage_combo_ = combo_box(panel, QStringLiteral("stage_combo"), true, 28, {});
    // A plain list model: refilling it costs far less than clearing and
    // adding items one by one. Entries show their text and keep the engine's
    // word ("random", a path) as their value.
    stage_list_ = new ChoiceListModel(stage_combo_);
    stage_combo_->setModel(stage_list_);
    elide_stage_paths(stage_combo_);
    stage_combo_->setMinimumWidth(char_width(stage_combo_, 12));
    // The box begins with no stage chosen, whatever the new model selected.
    stage_combo_->setEditText(QString());
    auto* stage_buttons = new QHBoxLayout();
    stage_buttons->setSpacing(6);
    btn_random_ = flat_button(panel, QStringLiteral("btn_random"), "#444");
    btn_preview_ = flat_button(panel, QStringLiteral("btn_preview"), "#555");
    for (QPushButton* b : {btn_random_, btn_preview_}) {
        b->setMinimumWidth(char_width(b, 8) + 20);
        stage_buttons->addWidget(b);
    }
    stage_buttons->addStretch(1);
    stage->addWidget(lbl_stage_);
    stage->addWidget(stage_combo_);
    stage->addLayout(stage_buttons);
    stage->addStretch(1);
    panel_row->addLayout(stage, 1);

    // START and New Match at the right edge.
    auto* actions = new QVBoxLayout();
    actions->setSpacing(6);
    btn_start_ = new QPushButton(panel);
    btn_start_->setObjectName(QStringLiteral("btn_start"));
    btn_start_->setCursor(Qt::PointingHandCursor);
    btn_start_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #228B22; color: white; border: 2px solid #3cb043; border-radius: 5px; %1 }"
        "QPushButton:hover { background: #2ea32e; } QPushButton:pressed { background: #1a6b1a; }"
        "QPushButton:disabled { background: #2f4a2f; color: #d8e8d8; border-color: #3f5f3f; }")
                                  .arg(font_css(11, true)));
    btn_start_->setMinimumWidth(char_width(btn_start_, 12) + 24);
    btn_start_->setMinimumHeight(btn_start_->fontMetrics().height() * 2 + 20);
    btn_new_match_ = flat_button(panel, QStringLiteral("btn_new_match"), "#333");
    btn_new_match_->setMinimumWidth(char_width(btn_new_match_, 12) + 24);
    actions->addWidget(btn_start_);
    actions->addWidget(btn_new_match_);
    actions->addStretch(1);
    panel_row->addLayout(actions);
    outer->addWidget(panel, 0);

    // Adapts the bottom panel to the page width in two stages: first the guide buttons leave the
    // network line, then Random and Preview are stacked. Both tests compare the room with the
    // width the wide arrangement would need, not with the current one. Otherwise each change would
    // alter its own condition and the layout could flip back and forth.
    const auto reflow = [this, panel_row, toggles, net_row, guide_row, stage_buttons] {
        // Still too narrow (long words, a small window): Random goes above Preview.
        const bool stacked = stage_buttons->direction() == QBoxLayout::TopToBottom;
        const int side_by_side = btn_random_->minimumWidth() + stage_buttons->spacing() + btn_preview_->minimumWidth();
        // The width that stacking gains in the stage column. With both buttons at least 90 wide, a
        // spacing of 6 and a stage box of at least 120, side by side takes 186 and stacked 120,
        // which saves 66. The max with 0 covers a stage box that is wider than both buttons
        // together.
        const int stacking_saves = std::max(0, side_by_side - std::max({stage_combo_->minimumWidth(), btn_random_->minimumWidth(), btn_preview_->minimumWidth()}));
        const QMargins outer_margins = layout()->contentsMargins();
        const int room = width() - outer_margins.left() - outer_margins.right();
        // Only once the guide buttons have left the network line.
        const bool guides_below = guide_row->indexOf(btn_net_guide_) >= 0;
        // While the buttons are stacked, the panel's minimum is already smaller by the saving, so
        // it is added back. With a stacked minimum of 800 and a saving of 66, the buttons return
        // to one line only when the room reaches 866.
        const bool stack = guides_below && room < panel_row->minimumSize().width() + (stacked ? stacking_saves : 0);
        if (stack != stacked)
            stage_buttons->setDirection(stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        const bool compact_now = guide_row->indexOf(btn_net_guide_) >= 0;
        int checks = 0;
        for (QCheckBox* check : {music_chk_, sound_chk_, joy_chk_, lifebars_chk_, network_cb_})
            checks = std::max(checks, check->sizeHint().width());
        // The 12 stands for the two gaps of 6 between the three widgets of the network line. It
        // has to follow the spacing set on net_row.
        const int line = network_cb_->sizeHint().width() + btn_net_guide_->sizeHint().width() + btn_taviro_net_->sizeHint().width() + 12;
        const int wide_toggles = std::max(checks, line);
        // Takes the present toggle column out of the panel's minimum and puts in the width it
        // would have with the guide buttons on the network line. A panel of 900 with a column of
        // 200 and a line of 320 gives 1020, in which case the buttons move down when the room is
        // below 1024.
        const int wide_panel = panel_row->minimumSize().width() - toggles->minimumSize().width() + wide_toggles;
        const QMargins margins = layout()->contentsMargins();
        const bool compact = width() - margins.left() - margins.right() < wide_panel + 4;
        // Leaving the widgets alone when nothing changes avoids a needless new layout on each
        // resize.
        if (compact == compact_now)
            return;
        QHBoxLayout* from = compact ? net_row : guide_row;
        QHBoxLayout* to = compact ? guide_row : net_row;
        const int at = compact ? 0 : 1;
        // Both buttons go in at the same position, so the one inserted last comes first. Starting
        // with btn_taviro_net_ leaves btn_net_guide_ on its left in either line.
        for (QPushButton* b : {btn_taviro_net_, btn_net_guide_}) {
            from->removeWidget(b);
            to->insertWidget(at, b);
        }
    };
    // The rule holds plain pointers to this page's layouts and widgets, so it must not outlive the
    // page.
    new ResizeWatcher(page, reflow);
}

void QuickVersusPage::connect_controls()
{
    // Unlike activated, this signal also fires when code changes the index, which is why
    // new_match() blocks it.
    connect(team_mode_combo_, &QComboBox::currentIndexChanged, this, [this](int) { on_team_mode_change(); });
    connect(btn_music_browse_, &QPushButton::clicked, this, [this] { browse_music(); });
    // activated reports the user's own choice only, so stages set by code leave the music box
    // alone. With the default music entry the launch still finds the right music, because
    // resolve_music_for_launch() reads the stage again.
    connect(stage_combo_, &QComboBox::activated, this, [this](int) { on_stage_selected_for_music(); });
    connect(btn_random_, &QPushButton::clicked, this, [this] { show_value(stage_combo_, QStringLiteral("random")); });
    // The whole entry, where the box is too narrow for it.
    connect(stage_combo_, &QComboBox::currentTextChanged, stage_combo_, [this](const QString& text) { stage_combo_->setToolTip(text); });
    connect(btn_preview_, &QPushButton::clicked, this, [this] { preview_stage(); });
    connect(btn_start_, &QPushButton::clicked, this, [this] { start_match(); });
    connect(btn_new_match_, &QPushButton::clicked, this, [this] { new_match(); });
    connect(btn_net_guide_, &QPushButton::clicked, this,
            [this] { emit guide_requested(t(QStringLiteral("network_guide")), guide_text(QStringLiteral("network"))); });
    connect(btn_taviro_net_, &QPushButton::clicked, this,
            [this] { emit guide_requested(t(QStringLiteral("taviro_netplay_guide")), guide_text(QStringLiteral("taviro"))); });
    connect(&context_.launcher, &EngineLauncher::running_changed, this, [this] { show_engine_state(); });
    connect(&context_.workspace, &Workspace::reading_changed, this, [this] { show_engine_state(); });
    // Refills the stage list whenever the workspace reports new choices; the page keeps no copy of
    // them apart from the list model.
    connect(&context_.workspace, &Workspace::choices_changed, this, [this] { refresh_stage_choices(); });
}

// Applies the rule that Single shows P1 and P2 only. The other modes show all eight slots but
// leave their check boxes as they are, so an optional slot joins only when it is ticked or given a
// character.
void QuickVersusPage::on_team_mode_change()
{
    // Compares the stored engine word, since the visible text depends on the language.
    const bool single = team_mode_var() == QLatin1String("Single");
    if (!single)
        build_remaining_slots();
    for (size_t i = 0; i < p_slots_.size(); ++i) {
        if (!p_slots_[i])
            continue;
        if (!single) {
            p_slots_[i]->show();
            continue;
        }
        const bool mandatory = i == 0 || i == 4;
        // Clearing the flag keeps a hidden slot from taking part in a Single match. Its character
        // and values stay and are there again when the mode changes back.
        p_slots_[i]->set_enabled_flag(mandatory);
        // Showing a slot that shows anyway would style and lay it out before
        // the page has its size (at start: before the window shows).
        if (p_slots_[i]->isVisibleTo(this) != mandatory)
            p_slots_[i]->setVisible(mandatory);
    }
}

// Resets the slots, team mode, stage, time, music and life bars. Difficulty, rounds, sound and
// joystick keep what the user set.
void QuickVersusPage::new_match()
{
    const QString placeholder = t(QStringLiteral("select_character"));
    for (PlayerSlot* slot : built_slots())
        slot->reset(placeholder);
    p_slots_[0]->set_enabled_flag(true);
    p_slots_[4]->set_enabled_flag(true);
    {
        // The layout rule runs once, below, whether or not the mode changed.
        const QSignalBlocker block(team_mode_combo_);
        show_value(team_mode_combo_, QStringLiteral("Single"));
    }
    on_team_mode_change();
    stage_combo_->setEditText(QString());
    time_combo_->setEditText(QStringLiteral("99"));
    lifebars_chk_->setChecked(true);
    music_chk_->setChecked(true);
    music_combo_->setEditText(default_music_entry());
    // The true argument makes the rebuilt list show the default entry. Rebuilding also removes the
    // stage music and browsed files added to the list since the last refresh.
    refresh_music_list(true);
}

void QuickVersusPage::refresh_stage_choices()
{
    // Refilling the model would disturb the current choice, so the refill runs inside
    // keep_choice().
    keep_choice(stage_combo_, [this] { stage_list_->set_choices(stage_choice_entries(context_.workspace.stage_choices)); });
    // Set directly so that the tooltip is right even if the refill did not report a text change.
    stage_combo_->setToolTip(stage_combo_->currentText());
}

void QuickVersusPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QWidget::changeEvent(event);
}

// Rewrites the page's texts in the current language and may run at any time after build(). Slots
// created later are not missed, because each one labels itself in its constructor.
void QuickVersusPage::relabel()
{
    team1_->setTitle(t(QStringLiteral("team1")));
    team2_->setTitle(t(QStringLiteral("team2")));
    const std::pair<QLabel*, const char*> labels[] = {
        {lbl_music_, "music"}, {lbl_team_mode_, "team_mode"}, {lbl_diff_, "difficulty"},
        {lbl_rounds_, "rounds"}, {lbl_time_, "time"},         {lbl_stage_, "stage"},
    };
    for (const auto& [label, key] : labels)
        label->setText(t(QLatin1String(key)));
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {btn_music_browse_, "browse"},      {music_chk_, "music"},
        {sound_chk_, "sound"},              {joy_chk_, "joystick"},
        {lifebars_chk_, "lifebars"},        {network_cb_, "network"},
        {btn_net_guide_, "network_guide"},  {btn_taviro_net_, "taviro_netplay_guide"},
        {btn_random_, "random"},            {btn_preview_, "preview"},
        {btn_new_match_, "new_match"},
    };
    for (const auto& [button, key] : buttons)
        button->setText(t(QLatin1String(key)));
    // Item texts change while their data stays, so team_mode_var() returns the same mode before
    // and after a language change.
    keep_choice(team_mode_combo_, [this] {
        for (int i = 0; i < team_mode_combo_->count(); ++i)
            team_mode_combo_->setItemText(i, t(QLatin1String(TEAM_MODES[i].second)));
    });
    refresh_stage_choices();
    // Never narrower than their words.
    for (QPushButton* b : {btn_random_, btn_preview_})
        b->setMinimumWidth(std::max(char_width(b, 8) + 20, b->sizeHint().width()));
    btn_music_browse_->setToolTip(t(QStringLiteral("tip_music_browse")));
    btn_random_->setToolTip(t(QStringLiteral("tip_random_stage")));
    btn_new_match_->setToolTip(t(QStringLiteral("tip_new_match")));
    show_engine_state();
    for (PlayerSlot* slot : built_slots())
        slot->relabel();
    // The default music entry follows the language; a chosen file stays.
    if (music_combo_->count() > 0) {
        const QSignalBlocker block(music_combo_);
        // Saved first, because renaming entry 0 also overwrites the visible text when that entry
        // is the current one. The saved text then decides: a default entry of any language is
        // replaced by the new one, and other texts are put back unchanged.
        const QString shown = music_combo_->currentText();
        music_combo_->setItemText(0, default_music_entry());
        music_combo_->setEditText(is_default_music_text(shown.trimmed()) ? default_music_entry() : shown);
    }
    // New texts change the widths the bottom panel's layout depends on. A
    // page not on show lays out when it shows: measuring its widgets now, at
    // a size it will not have, would style and measure them all twice.
    if (isVisible()) {
        // The old and new sizes are equal because only the texts changed. Sending the event by
        // hand runs the reflow rule, which otherwise waits for a real resize.
        QResizeEvent same(size(), size());
        QCoreApplication::sendEvent(this, &same);
    }
    music_combo_->setAccessibleName(t(QStringLiteral("music")));
    stage_combo_->setAccessibleName(t(QStringLiteral("stage")));
    team_mode_combo_->setAccessibleName(t(QStringLiteral("team_mode")));
    diff_spin_->setAccessibleName(t(QStringLiteral("difficulty")));
    rounds_combo_->setAccessibleName(t(QStringLiteral("rounds")));
    time_combo_->setAccessibleName(t(QStringLiteral("time")));
}

// Brings START and Preview in line with the launcher and the workspace. It reads both states
// afresh, so either signal can call it in any order.
void QuickVersusPage::show_engine_state()
{
    const bool running = context_.launcher.running();
    QString text = t(running ? QStringLiteral("match_running") : QStringLiteral("start"));
    // START is two lines high but only as wide as START needs in a small
    // window: the longer text takes both lines instead of being cut.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    // Only the first space becomes a line break: "Match is running" would turn into "Match" above
    // "is running". A text without a space, or with one at the very start, stays on one line.
    if (running && space > 0)
        text[space] = QLatin1Char('\n');
    btn_start_->setText(text);
    // Nothing starts from a half-read engine folder either.
    const bool reading = context_.workspace.reading();
    // A running match takes precedence over reading when both apply. An empty reason means the
    // buttons are usable.
    const QString why = running ? t(QStringLiteral("engine_busy")) : reading ? t(QStringLiteral("wait_for_reading")) : QString();
    for (QPushButton* button : {btn_start_, btn_preview_}) {
        button->setEnabled(!running && !reading);
        button->setToolTip(why);
    }
    // Replaces the tooltip from the loop: Preview explains itself when it is usable, while START
    // then has none.
    btn_preview_->setToolTip(!why.isEmpty() ? why : t(QStringLiteral("tip_preview_stage")));
}

// Returns the text as typed, which may be empty, out of range or no number at all; the caller has
// to check it.
QString QuickVersusPage::diff_var() const { return diff_spin_->text(); }
// Gives the engine's word, such as "Simul", and not the translated text on show.
QString QuickVersusPage::team_mode_var() const { return team_mode_combo_->currentData().toString(); }
QString QuickVersusPage::stage_var() const { return chosen_value(stage_combo_); }
// Untrimmed and possibly the translated default entry, so it has to go through music_for_launch()
// before it can serve as a path.
QString QuickVersusPage::music_var() const { return music_combo_->currentText(); }
QString QuickVersusPage::rounds_var() const { return rounds_combo_->currentText(); }
QString QuickVersusPage::time_var() const { return time_combo_->currentText(); }

} // namespace taviro
