// The Tournament page: the participant panel with its options and buttons,
// the Current Match frame, and the bracket canvas.
#include "tournament/tournament_manager.h"

#include "app/palette.h"
#include "app/taviro_configurator.h"
#include "app/typed_text_widgets.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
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
#include <QVBoxLayout>
#include <QWheelEvent>

namespace taviro {

namespace {

constexpr int SLOT_COUNT = 20;
constexpr int FORMATS[] = {4, 8, 12, 16, 20};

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

QGroupBox* labelled_frame(QWidget* parent, const QString& name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: %2; color: white; border: 1px solid #3a3a3a; margin-top: 14px; %3 }"
                                      "QGroupBox#%1::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: white; }")
                           .arg(name, QLatin1String(BG_PANEL), font_css(9)));
    return box;
}

const QString CHECK_CSS = QStringLiteral(
    "QCheckBox, QRadioButton { color: white; spacing: 6px; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 12px; height: 12px; background: #222; border: 1px solid #888; }"
    "QRadioButton::indicator { border-radius: 7px; }"
    "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %1; border: 1px solid white; }");

} // namespace

void TournamentManager::build_ui(QWidget* frame)
{
    auto* page_layout = new QHBoxLayout(frame);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->setSpacing(0);
    frame->setStyleSheet(CHECK_CSS.arg(QLatin1String(ACCENT)));

    // Participant panel
    auto* left = new QFrame(frame);
    left->setObjectName(QStringLiteral("tournament_panel"));
    left->setFixedWidth(360);
    left->setStyleSheet(QStringLiteral("QFrame#tournament_panel { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(10, 10, 10, 10);
    left_canvas = new QScrollArea(left);
    left_canvas->setObjectName(QStringLiteral("participant_panel"));
    left_canvas->setFixedWidth(340);
    left_canvas->setFrameShape(QFrame::NoFrame);
    left_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    left_canvas->setWidgetResizable(true);
    left_canvas->setStyleSheet(QStringLiteral("QScrollArea#participant_panel { background: %1; }").arg(QLatin1String(BG_DARK)));
    left_layout->addWidget(left_canvas);
    page_layout->addWidget(left);

    left_inner = new QWidget();
    left_inner->setObjectName(QStringLiteral("participant_inner"));
    left_inner->setStyleSheet(QStringLiteral("QWidget#participant_inner { background: %1; }").arg(QLatin1String(BG_DARK)));
    auto* inner = new QVBoxLayout(left_inner);
    inner->setContentsMargins(0, 0, 4, 0);
    inner->setSpacing(0);

    auto* participants = new QLabel(left_inner);
    participants->setObjectName(QStringLiteral("participants"));
    participants->setStyleSheet(QStringLiteral("color: %1; margin-bottom: 6px; ").arg(QLatin1String(FG_GRAY)) + font_css(10, true));
    inner->addWidget(participants, 0, Qt::AlignLeft);
    w.insert(QStringLiteral("participants"), participants);

    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto* row = new QFrame(left_inner);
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
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(18);
        combo->setModel(app.ws->char_choices_model);
        offer_entries_in_popup(combo, Qt::MatchContains);
        if (auto* list = qobject_cast<QListView*>(combo->view()))
            list->setUniformItemSizes(true);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        auto* cpu = new QCheckBox(row);
        cpu->setObjectName(QStringLiteral("slot_cpu_%1").arg(i + 1));
        cpu->setStyleSheet(QStringLiteral("margin: 0 2px;"));
        row_layout->addWidget(number);
        row_layout->addWidget(combo, 1);
        row_layout->addWidget(cpu);
        inner->addWidget(row);
        slot_rows.push_back(row);
        participant_slots.push_back({combo, cpu});
    }
    // A reset of the shared choice list puts its first item into every
    // editable box: keep what each row held.
    connect(app.ws->char_choices_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        saved_slot_texts.clear();
        for (const TournamentSlot& slot : participant_slots)
            saved_slot_texts << slot.var();
    });
    connect(app.ws->char_choices_model, &QAbstractItemModel::modelReset, this, [this] {
        for (size_t i = 0; i < participant_slots.size() && static_cast<qsizetype>(i) < saved_slot_texts.size(); ++i) {
            QComboBox* combo = participant_slots[i].combo;
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(-1);
            combo->setEditText(saved_slot_texts[static_cast<qsizetype>(i)]);
        }
    });

    seed_by_order = new QCheckBox(left_inner);
    seed_by_order->setObjectName(QStringLiteral("seed_order"));
    seed_by_order->setChecked(true);
    seed_by_order->setStyleSheet(QStringLiteral("margin: 4px 0;"));
    inner->addWidget(seed_by_order, 0, Qt::AlignLeft);
    inner->addSpacing(6);
    w.insert(QStringLiteral("seed_chk"), seed_by_order);

    auto* format = labelled_frame(left_inner, QStringLiteral("format"));
    auto* format_layout = new QVBoxLayout(format);
    format_layout->setContentsMargins(8, 10, 8, 6);
    auto* format_group = new QButtonGroup(format);
    for (int n : FORMATS) {
        auto* radio = new QRadioButton(format);
        radio->setObjectName(QStringLiteral("format_%1").arg(n));
        radio->setChecked(n == format_var);
        format_group->addButton(radio, n);
        format_layout->addWidget(radio, 0, Qt::AlignLeft);
        format_radios.emplace_back(radio, n);
        connect(radio, &QRadioButton::toggled, this, [this, n](bool on) {
            if (!on)
                return;
            format_var = n;
            update_slot_visibility();
        });
    }
    // The format comes first: choosing more rows then adds them below it, so
    // its buttons never move away from under the pointer.
    inner->insertWidget(0, format);
    inner->insertSpacing(1, 8);
    w.insert(QStringLiteral("format_frame"), format);

    speedup_var = new QCheckBox(left_inner);
    speedup_var->setObjectName(QStringLiteral("speed_up_cpu"));
    inner->addWidget(speedup_var, 0, Qt::AlignLeft);
    w.insert(QStringLiteral("speedup"), speedup_var);
    spectator_var = new QCheckBox(left_inner);
    spectator_var->setObjectName(QStringLiteral("spectator"));
    spectator_var->setStyleSheet(QStringLiteral("margin: 2px 0;"));
    inner->addWidget(spectator_var, 0, Qt::AlignLeft);
    w.insert(QStringLiteral("spectator"), spectator_var);
    // The labels mark CPU sides, so they follow spectator mode at once.
    connect(spectator_var, &QCheckBox::toggled, this, [this] { update_labels(); });

    auto* button_row = new QHBoxLayout();
    button_row->setContentsMargins(0, 6, 0, 6);
    button_row->setSpacing(4);
    QPushButton* drawing = page_button(left_inner, QStringLiteral("drawing"), QLatin1String(ACCENT), 10);
    start_btn = page_button(left_inner, QStringLiteral("start_tournament"), QStringLiteral("#228B22"), 10);
    start_btn->setEnabled(false);
    button_row->addWidget(drawing);
    button_row->addWidget(start_btn);
    button_row->addStretch();
    inner->addLayout(button_row);
    w.insert(QStringLiteral("drawing"), drawing);
    connect(drawing, &QPushButton::clicked, this, [this] { draw(); });
    connect(start_btn, &QPushButton::clicked, this, [this] { start(); });

    QPushButton* save = page_button(left_inner, QStringLiteral("save_bracket"), QStringLiteral("#555"), 18);
    QPushButton* show = page_button(left_inner, QStringLiteral("show_statistics"), QStringLiteral("#444"), 18);
    inner->addSpacing(4);
    inner->addWidget(save, 0, Qt::AlignLeft);
    inner->addSpacing(6);
    inner->addWidget(show, 0, Qt::AlignLeft);
    inner->addSpacing(2);
    w.insert(QStringLiteral("save_bracket"), save);
    w.insert(QStringLiteral("show_stats"), show);
    connect(save, &QPushButton::clicked, this, [this] { save_bracket(); });
    connect(show, &QPushButton::clicked, this, [this] { show_stats(); });

    auto* fight_frame = labelled_frame(left_inner, QStringLiteral("current_match"));
    auto* fight_layout = new QVBoxLayout(fight_frame);
    fight_layout->setContentsMargins(8, 12, 8, 8);
    fight_layout->setSpacing(0);
    match_label = new QLabel(QStringLiteral("\u2014 vs \u2014"), fight_frame);
    match_label->setObjectName(QStringLiteral("match_label"));
    match_label->setStyleSheet(QStringLiteral("color: white; margin: 4px 0; ") + font_css(11, true));
    stage_label = new QLabel(fight_frame);
    stage_label->setObjectName(QStringLiteral("stage_label"));
    stage_label->setStyleSheet(QStringLiteral("color: #aaa; ") + font_css(9));
    round_label = new QLabel(fight_frame);
    round_label->setObjectName(QStringLiteral("round_label"));
    round_label->setStyleSheet(QStringLiteral("color: %1; margin: 4px 0; ").arg(QLatin1String(FG_GRAY)) + font_css(8));
    for (QLabel* label : {match_label, stage_label}) {
        label->setWordWrap(true);
        label->setMaximumWidth(280);
    }
    QPushButton* fight_btn = page_button(fight_frame, QStringLiteral("fight"), QStringLiteral("#228B22"), 18, 11, true);
    QPushButton* new_tournament = page_button(fight_frame, QStringLiteral("new_tournament"), QStringLiteral("#555"), 18);
    fight_layout->addWidget(match_label);
    fight_layout->addWidget(stage_label);
    fight_layout->addWidget(round_label);
    for (QPushButton* b : {fight_btn, new_tournament}) {
        fight_layout->addSpacing(4);
        fight_layout->addWidget(b, 0, Qt::AlignLeft);
        fight_layout->addSpacing(4);
    }
    inner->addSpacing(8);
    inner->addWidget(fight_frame);
    inner->addSpacing(8);
    inner->addStretch();
    w.insert(QStringLiteral("fight_frame"), fight_frame);
    w.insert(QStringLiteral("fight"), fight_btn);
    w.insert(QStringLiteral("new_tournament"), new_tournament);
    connect(fight_btn, &QPushButton::clicked, this, [this] { fight(); });
    connect(new_tournament, &QPushButton::clicked, this, [this] { reset(); });

    left_canvas->setWidget(left_inner);
    // The wheel scrolls the panel wherever the pointer is inside it, also over
    // a combo box, which would otherwise change its name.
    left_canvas->installEventFilter(this);
    left_canvas->viewport()->installEventFilter(this);
    left_canvas->verticalScrollBar()->installEventFilter(this);
    for (QWidget* child : left_inner->findChildren<QWidget*>())
        child->installEventFilter(this);
    left_inner->installEventFilter(this);

    // Bracket canvas
    auto* right = new QFrame(frame);
    right->setObjectName(QStringLiteral("bracket_frame"));
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 10, 10, 10);
    // A bracket taller or wider than the page (17 to 20 players in a small
    // window) scrolls instead of being cut off; the canvas still fills the
    // view when the bracket fits.
    bracket_scroll = new QScrollArea(right);
    bracket_scroll->setObjectName(QStringLiteral("bracket_scroll"));
    bracket_scroll->setFrameShape(QFrame::NoFrame);
    bracket_scroll->setWidgetResizable(true);
    bracket_scroll->setStyleSheet(QStringLiteral("QScrollArea#bracket_scroll { background: %1; }").arg(QLatin1String(BRACKET_BG)));
    canvas = new BracketCanvas();
    bracket_scroll->setWidget(canvas);
    right_layout->addWidget(bracket_scroll);
    page_layout->addWidget(right, 1);
    connect(canvas, &BracketCanvas::resized, this, [this] { _paint_se_tree_or_hint(); });

    update_slot_visibility();
}

void TournamentManager::update_slot_visibility()
{
    const int n = format_radios.empty() ? 8 : format_var;
    for (int i = 0; i < static_cast<int>(slot_rows.size()); ++i) {
        const bool visible = i < n;
        slot_rows[static_cast<size_t>(i)]->setVisible(visible);
        if (!visible) {
            const TournamentSlot& slot = participant_slots[static_cast<size_t>(i)];
            slot.combo->setCurrentIndex(-1);
            slot.combo->setEditText(QString());
            slot.cpu_chk->setChecked(false);
        }
    }
    if (left_inner)
        left_inner->adjustSize();
}

void TournamentManager::refresh_dropdowns(const QStringList& choices)
{
    // Every row shares the choice list; the reset hooks keep each row's text.
    if (app.ws->char_choices_model && app.ws->char_choices_model->stringList() != choices)
        app.ws->char_choices_model->setStringList(choices);
}

void TournamentManager::refresh_ui_language()
{
    if (!left_inner)
        return;
    const auto set_text = [this](const QString& key, const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(w.value(key)))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w.value(key)))
            button->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(w.value(key)))
            box->setTitle(text);
    };
    set_text(QStringLiteral("participants"), t(QStringLiteral("participants")));
    set_text(QStringLiteral("seed_chk"), t(QStringLiteral("seed_order")));
    set_text(QStringLiteral("format_frame"), t(QStringLiteral("format")));
    for (const auto& [radio, n] : format_radios)
        radio->setText(t(QStringLiteral("participants_n"), {{QStringLiteral("n"), QString::number(n)}}));
    set_text(QStringLiteral("speedup"), t(QStringLiteral("speed_up_cpu")));
    set_text(QStringLiteral("spectator"), t(QStringLiteral("spectator")));
    set_text(QStringLiteral("drawing"), t(QStringLiteral("drawing")));
    if (start_btn)
        start_btn->setText(t(QStringLiteral("start_tournament")));
    set_text(QStringLiteral("save_bracket"), t(QStringLiteral("save_bracket")));
    set_text(QStringLiteral("show_stats"), t(QStringLiteral("show_statistics")));
    set_text(QStringLiteral("fight_frame"), t(QStringLiteral("current_match")));
    set_text(QStringLiteral("fight"), t(QStringLiteral("fight")));
    set_text(QStringLiteral("new_tournament"), t(QStringLiteral("new_tournament")));
    int number = 0;
    for (const TournamentSlot& slot : participant_slots) {
        slot.cpu_chk->setText(t(QStringLiteral("cpu")));
        slot.combo->setAccessibleName(t(QStringLiteral("participant_n"), {{QStringLiteral("n"), QString::number(++number)}}));
    }
    if (canvas)
        canvas->setAccessibleName(t(QStringLiteral("bracket")));
    update_labels();
    redraw_bracket();
}

void TournamentManager::update_labels()
{
    if (!match_label)
        return;
    const MatchLabels labels = match_labels(*this, spectator_var && spectator_var->isChecked());
    match_label->setText(labels.match);
    stage_label->setText(labels.stage);
    round_label->setText(labels.round);
}

void TournamentManager::redraw_bracket()
{
    if (!canvas)
        return;
    // Pending layout first, so the canvas has its current size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    _paint_se_tree_or_hint();
    _show_current_match();
}

void TournamentManager::_show_current_match()
{
    if (!bracket_scroll || !canvas)
        return;
    // The current match is outlined last, in yellow, one rectangle per side.
    QRectF area;
    for (const PaintItem& item : canvas->items())
        if (item.kind == PaintItem::Kind::Rect && item.fill.isEmpty())
            area |= QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
    if (!area.isEmpty())
        bracket_scroll->ensureVisible(qRound(area.center().x()), qRound(area.center().y()), qRound(area.width() / 2) + 4,
                                      qRound(area.height() / 2) + 4);
}

void TournamentManager::_paint_se_tree_or_hint()
{
    if (!canvas)
        return;
    if (!drawn) {
        canvas->setMinimumSize(0, 0);
        canvas->set_items(paint_hint(t(QStringLiteral("press_drawing")), canvas->width()));
        return;
    }
    const CanvasSize needed = bracket_canvas_size(bracket, box_w, box_h);
    // A larger minimum resizes the canvas, which paints again from resized().
    canvas->setMinimumSize(needed.width, needed.height);
    _paint_se_tree(canvas);
}

void TournamentManager::_paint_se_tree(BracketCanvas* target)
{
    if (target)
        target->set_items(paint_se_tree(bracket, current_match, target->width(), target->height(), box_w, box_h, champion));
}

void TournamentManager::_wheel(QWheelEvent* event)
{
    if (!left_canvas)
        return;
    const int units = -event->angleDelta().y() / 120;
    QScrollBar* bar = left_canvas->verticalScrollBar();
    const int unit = std::max(1, left_canvas->viewport()->height() / 10);
    bar->setValue(bar->value() + units * unit);
}

bool TournamentManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && left_canvas) {
        // An open combo box list is a window of its own and scrolls itself.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == left_canvas->window()) {
            _wheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace taviro
