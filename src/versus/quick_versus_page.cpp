// The Quick Versus page: two team boxes of four player slots around the "VS"
// sign, and the bottom panel with the match options, toggles, stage and START.
#include "app/taviro_configurator.h"

#include "app/palette.h"
#include "app/resize_watcher_widget.h"
#include "i18n/netplay_guides.h"
#include "i18n/translations.h"
#include "versus/music_selector.h"
#include "versus/player_slot_widget.h"
#include "versus/versus_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace taviro {

using namespace versus_ui;

namespace {

// Slot index -> player number: team 1 holds 1, 3, 5, 7 and team 2 2, 4, 6, 8.
constexpr int SLOT_PLAYERS[8] = {1, 3, 5, 7, 2, 4, 6, 8};

} // namespace

PlayerSlot* TaviroConfigurator::make_player_slot(QWidget* parent, const QString& name, bool optional)
{
    const int player = name.mid(1).toInt();
    const QString background = parent->property("team_background").toString();
    auto* slot = new PlayerSlot(player, optional, background, ws->char_choices_model, parent);
    if (parent->layout())
        parent->layout()->addWidget(slot);
    return slot;
}

void TaviroConfigurator::build_quick_versus_page()
{
    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_QuickVersus"));
    page->setStyleSheet(QStringLiteral("#page_QuickVersus { background: %1; }").arg(QLatin1String(BG_DARK)));
    pages.insert(QStringLiteral("Quick Versus"), page);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(14, 8, 14, 10);
    outer->setSpacing(10);

    // Upper area: team 1, the VS sign, team 2.
    auto* upper = new QHBoxLayout();
    upper->setSpacing(8);
    team1 = team_box(page, QStringLiteral("team1"), BLUE, "#3a7bd5");
    team2 = team_box(page, QStringLiteral("team2"), RED, "#c0392b");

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

    upper->addWidget(team1, 1);
    upper->addWidget(vs, 0, Qt::AlignCenter);
    upper->addWidget(team2, 1);
    outer->addLayout(upper, 1);

    p_slots.clear();
    slot_frames.clear();
    for (int i = 0; i < 8; ++i) {
        QGroupBox* box = i < 4 ? team1 : team2;
        PlayerSlot* slot = make_player_slot(box, QStringLiteral("P%1").arg(SLOT_PLAYERS[i]), i % 4 != 0);
        p_slots.push_back(slot);
        slot_frames.push_back(slot);
    }
    // Slots keep their places at the top of each box whatever is hidden.
    static_cast<QVBoxLayout*>(team1->layout())->addWidget(new WatermarkLabel(QStringLiteral("1P"), team1), 1);
    static_cast<QVBoxLayout*>(team2->layout())->addWidget(new WatermarkLabel(QStringLiteral("2P"), team2), 1);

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
    auto* lbl_music = caption(panel, QStringLiteral("lbl_music"), 9);
    music_combo = combo_box(panel, QStringLiteral("music_combo"), true, 28, {default_music_entry()});
    music_combo->setMinimumWidth(char_width(music_combo, 12));
    auto* btn_music_browse = flat_button(panel, QStringLiteral("btn_music_browse"), "#444");
    auto* lbl_team_mode = caption(panel, QStringLiteral("lbl_team_mode"), 9);
    auto* lbl_diff = caption(panel, QStringLiteral("lbl_diff"), 9);
    auto* lbl_rounds = caption(panel, QStringLiteral("lbl_rounds"), 9);
    auto* lbl_time = caption(panel, QStringLiteral("lbl_time"), 9);
    team_mode_combo = combo_box(panel, QStringLiteral("team_mode_combo"), false, 12,
                                  {QStringLiteral("Single"), QStringLiteral("Simul"), QStringLiteral("Tag"), QStringLiteral("Turns")});
    diff_spin = new FreeSpinBox(1, 8, 1, 4, panel);
    diff_spin->setObjectName(QStringLiteral("diff_spin"));
    diff_spin->set_width_chars(5);
    rounds_combo = combo_box(panel, QStringLiteral("rounds_combo"), true, 6,
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    rounds_combo->setCurrentText(QStringLiteral("2"));
    time_combo = combo_box(panel, QStringLiteral("time_combo"), true, 6,
                             {QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("99")});
    time_combo->setCurrentText(QStringLiteral("99"));
    options->addWidget(lbl_music, 0, 0, 1, 4);
    options->addWidget(music_combo, 1, 0, 1, 3);
    options->addWidget(btn_music_browse, 1, 3);
    options->addWidget(lbl_team_mode, 2, 0);
    options->addWidget(lbl_diff, 2, 1);
    options->addWidget(lbl_rounds, 2, 2);
    options->addWidget(lbl_time, 2, 3);
    options->addWidget(team_mode_combo, 3, 0);
    options->addWidget(diff_spin, 3, 1);
    options->addWidget(rounds_combo, 3, 2);
    options->addWidget(time_combo, 3, 3);
    options->setRowMinimumHeight(1, 28);
    options->setRowStretch(4, 1);
    panel_row->addLayout(options);
    panel_row->addWidget(divider(panel));

    // Toggles.
    auto* toggles = new QVBoxLayout();
    toggles->setSpacing(2);
    auto make_toggle = [&](const QString& name) {
        auto* check = new QCheckBox(panel);
        check->setObjectName(name);
        check->setChecked(true);
        check->setCursor(Qt::PointingHandCursor);
        toggles->addWidget(check);
        w.insert(name, check);
        return check;
    };
    music_chk = make_toggle(QStringLiteral("chk_music"));
    sound_chk = make_toggle(QStringLiteral("chk_sound"));
    joy_chk = make_toggle(QStringLiteral("chk_joy"));
    lifebars_chk = make_toggle(QStringLiteral("chk_lifebars"));
    auto* net_row = new QHBoxLayout();
    net_row->setSpacing(6);
    network_cb = new QCheckBox(panel);
    network_cb->setObjectName(QStringLiteral("network_cb"));
    network_cb->setChecked(false);
    network_cb->setEnabled(false); // online play is set up inside the engine, see the guides
    auto* btn_net_guide = flat_button(panel, QStringLiteral("btn_net_guide"), "#444", 8);
    auto* btn_taviro_net = flat_button(panel, QStringLiteral("btn_taviro_net"), "#555", 8);
    net_row->addWidget(network_cb);
    net_row->addWidget(btn_net_guide);
    net_row->addWidget(btn_taviro_net);
    net_row->addStretch(1);
    toggles->addLayout(net_row);
    // Where the window is too narrow for the network line, the two guide
    // buttons move to a line of their own below it.
    auto* guide_row = new QHBoxLayout();
    guide_row->setSpacing(6);
    guide_row->addStretch(1);
    toggles->addLayout(guide_row);
    toggles->addStretch(1);
    panel_row->addLayout(toggles);
    panel_row->addWidget(divider(panel));

    // Stage.
    auto* stage = new QVBoxLayout();
    stage->setSpacing(3);
    auto* lbl_stage = caption(panel, QStringLiteral("lbl_stage"), 9);
    stage_combo = combo_box(panel, QStringLiteral("stage_combo"), true, 28, {});
    stage_combo->setMinimumWidth(char_width(stage_combo, 12));
    stage_combo->setEditText(QString());
    auto* stage_buttons = new QHBoxLayout();
    stage_buttons->setSpacing(6);
    auto* btn_random = flat_button(panel, QStringLiteral("btn_random"), "#444");
    auto* btn_preview = flat_button(panel, QStringLiteral("btn_preview"), "#555");
    for (QPushButton* b : {btn_random, btn_preview}) {
        b->setMinimumWidth(char_width(b, 8) + 20);
        stage_buttons->addWidget(b);
    }
    stage_buttons->addStretch(1);
    stage->addWidget(lbl_stage);
    stage->addWidget(stage_combo);
    stage->addLayout(stage_buttons);
    stage->addStretch(1);
    panel_row->addLayout(stage, 1);

    // START and New Match at the right edge.
    auto* actions = new QVBoxLayout();
    actions->setSpacing(6);
    auto* btn_start = new QPushButton(panel);
    btn_start->setObjectName(QStringLiteral("btn_start"));
    btn_start->setCursor(Qt::PointingHandCursor);
    btn_start->setStyleSheet(QStringLiteral(
        "QPushButton { background: #228B22; color: white; border: 2px solid #3cb043; border-radius: 5px; %1 }"
        "QPushButton:hover { background: #2ea32e; } QPushButton:pressed { background: #1a6b1a; }"
        "QPushButton:disabled { background: #2f4a2f; color: #d8e8d8; border-color: #3f5f3f; }")
                                 .arg(font_css(11, true)));
    btn_start->setMinimumWidth(char_width(btn_start, 12) + 24);
    btn_start->setMinimumHeight(btn_start->fontMetrics().height() * 2 + 20);
    auto* btn_new_match = flat_button(panel, QStringLiteral("btn_new_match"), "#333");
    btn_new_match->setMinimumWidth(char_width(btn_new_match, 12) + 24);
    actions->addWidget(btn_start);
    actions->addWidget(btn_new_match);
    actions->addStretch(1);
    panel_row->addLayout(actions);
    outer->addWidget(panel, 0);

    for (QWidget* widget : std::initializer_list<QWidget*>{lbl_music, btn_music_browse, lbl_team_mode, lbl_diff, lbl_rounds, lbl_time,
                                                           btn_net_guide, btn_taviro_net, lbl_stage, btn_random, btn_preview, btn_start,
                                                           btn_new_match})
        w.insert(widget->objectName(), widget);

    connect(team_mode_combo, &QComboBox::currentIndexChanged, this, [this](int) { on_team_mode_change(); });
    connect(btn_music_browse, &QPushButton::clicked, this, [this] { browse_music(); });
    connect(stage_combo, &QComboBox::activated, this, [this](int) { on_stage_selected_for_music(); });
    connect(btn_random, &QPushButton::clicked, this, [this] { stage_combo->setEditText(QStringLiteral("random")); });
    connect(btn_preview, &QPushButton::clicked, this, [this] { preview_stage(); });
    connect(btn_start, &QPushButton::clicked, this, [this] { start_match(); });
    connect(btn_new_match, &QPushButton::clicked, this, [this] { new_match(); });
    connect(btn_net_guide, &QPushButton::clicked, this,
            [this] { _guide(t(QStringLiteral("network_guide")), guide_text(QStringLiteral("network"))); });
    connect(btn_taviro_net, &QPushButton::clicked, this,
            [this] { _guide(t(QStringLiteral("taviro_netplay_guide")), guide_text(QStringLiteral("taviro"))); });

    const auto reflow = [page, panel_row, toggles, net_row, guide_row, btn_net_guide, btn_taviro_net, this] {
        const bool compact_now = guide_row->indexOf(btn_net_guide) >= 0;
        int checks = 0;
        for (QCheckBox* check : {music_chk, sound_chk, joy_chk, lifebars_chk, network_cb})
            checks = std::max(checks, check->sizeHint().width());
        const int line = network_cb->sizeHint().width() + btn_net_guide->sizeHint().width() + btn_taviro_net->sizeHint().width() + 12;
        const int wide_toggles = std::max(checks, line);
        const int wide_panel = panel_row->minimumSize().width() - toggles->minimumSize().width() + wide_toggles;
        const QMargins margins = page->layout()->contentsMargins();
        const bool compact = page->width() - margins.left() - margins.right() < wide_panel + 4;
        if (compact == compact_now)
            return;
        QHBoxLayout* from = compact ? net_row : guide_row;
        QHBoxLayout* to = compact ? guide_row : net_row;
        const int at = compact ? 0 : 1;
        for (QPushButton* b : {btn_taviro_net, btn_net_guide}) {
            from->removeWidget(b);
            to->insertWidget(at, b);
        }
    };
    new ResizeWatcher(page, reflow);

    on_team_mode_change();
    // With a deferred start-up the music list is filled once, after the first paint.
    if (!start_up_deferred)
        refresh_music_list(true);
}

void TaviroConfigurator::on_team_mode_change()
{
    if (team_mode_var() != QLatin1String("Single")) {
        for (QFrame* frame : slot_frames)
            frame->show();
        return;
    }
    for (size_t i = 0; i < p_slots.size(); ++i) {
        const bool mandatory = i == 0 || i == 4;
        p_slots[i]->set_enabled_flag(mandatory);
        slot_frames[i]->setVisible(mandatory);
    }
}

void TaviroConfigurator::new_match()
{
    const QString placeholder = t(QStringLiteral("select_character"));
    for (PlayerSlot* slot : p_slots)
        slot->reset(placeholder);
    p_slots[0]->set_enabled_flag(true);
    p_slots[4]->set_enabled_flag(true);
    {
        // The layout rule runs once, below, whether or not the mode changed.
        const QSignalBlocker block(team_mode_combo);
        team_mode_combo->setCurrentText(QStringLiteral("Single"));
    }
    on_team_mode_change();
    stage_combo->setEditText(QString());
    time_combo->setEditText(QStringLiteral("99"));
    lifebars_chk->setChecked(true);
    music_chk->setChecked(true);
    music_combo->setEditText(default_music_entry());
    refresh_music_list(true);
}

void TaviroConfigurator::relabel_quick_versus_page()
{
    if (!team1)
        return;
    team1->setTitle(t(QStringLiteral("team1")));
    team2->setTitle(t(QStringLiteral("team2")));
    const std::pair<const char*, const char*> captions[] = {
        {"lbl_music", "music"},          {"btn_music_browse", "browse"},   {"lbl_team_mode", "team_mode"},
        {"lbl_diff", "difficulty"},      {"lbl_rounds", "rounds"},         {"lbl_time", "time"},
        {"chk_music", "music"},          {"chk_sound", "sound"},           {"chk_joy", "joystick"},
        {"chk_lifebars", "lifebars"},    {"btn_net_guide", "network_guide"}, {"btn_taviro_net", "taviro_netplay_guide"},
        {"lbl_stage", "stage"},          {"btn_random", "random"},         {"btn_preview", "preview"},
        {"btn_start", "start"},          {"btn_new_match", "new_match"},
    };
    for (const auto& [name, key] : captions) {
        QWidget* widget = w.value(QLatin1String(name));
        const QString text = t(QLatin1String(key));
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
    }
    network_cb->setText(t(QStringLiteral("network")));
    update_launch_buttons();
    for (PlayerSlot* slot : p_slots)
        slot->relabel();
    // The default music entry follows the language; a chosen file stays.
    if (music_combo->count() > 0) {
        const QSignalBlocker block(music_combo);
        const QString shown = music_combo->currentText();
        music_combo->setItemText(0, default_music_entry());
        music_combo->setEditText(is_default_music_text(shown.trimmed()) ? default_music_entry() : shown);
    }
    // New texts change the widths the bottom panel's layout depends on.
    if (QWidget* page = pages.value(QStringLiteral("Quick Versus"))) {
        QResizeEvent same(page->size(), page->size());
        QCoreApplication::sendEvent(page, &same);
    }
    music_combo->setAccessibleName(t(QStringLiteral("music")));
    stage_combo->setAccessibleName(t(QStringLiteral("stage")));
    team_mode_combo->setAccessibleName(t(QStringLiteral("team_mode")));
    diff_spin->setAccessibleName(t(QStringLiteral("difficulty")));
    rounds_combo->setAccessibleName(t(QStringLiteral("rounds")));
    time_combo->setAccessibleName(t(QStringLiteral("time")));
}

QString TaviroConfigurator::diff_var() const { return diff_spin ? diff_spin->text() : QStringLiteral("4"); }
QString TaviroConfigurator::team_mode_var() const { return team_mode_combo ? team_mode_combo->currentText() : QStringLiteral("Single"); }
QString TaviroConfigurator::stage_var() const { return stage_combo ? stage_combo->currentText() : QString(); }
QString TaviroConfigurator::music_var() const { return music_combo ? music_combo->currentText() : default_music_entry(); }
QString TaviroConfigurator::rounds_var() const { return rounds_combo ? rounds_combo->currentText() : QStringLiteral("2"); }
QString TaviroConfigurator::time_var() const { return time_combo ? time_combo->currentText() : QStringLiteral("99"); }

} // namespace taviro
