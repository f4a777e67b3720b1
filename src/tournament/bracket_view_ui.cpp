// The Tournament page's type choice, file buttons and bracket view: painting
// at a zoom, Fit and Ctrl + wheel, the current match kept in view.
#include "tournament/tournament_page.h"

#include "app/palette.h"
#include "app/typed_text_widgets.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"
#include "tournament/event_painting.h"
#include "tournament/tournament_manager.h"
#include "versus/command_line.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace taviro {

namespace {

// Must stay in ascending order: on_tournament_loaded takes the first format that is large enough.
constexpr int FORMATS[] = {4, 8, 12, 16, 20};
constexpr double MIN_ZOOM = 0.2;
constexpr double MAX_ZOOM = 3.0;

// The fixed width is `chars` digits of the button's font at 9 points plus 16 pixels, so it does
// not follow the text. The file buttons get a new width later from arrange_file_buttons.
QPushButton* small_button(QWidget* parent, const QString& name, int chars)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #444; color: white; border: 0; padding: 5px 6px; %1 }"
                                    "QPushButton:hover { border: 1px solid #ddd; }")
                         .arg(font_css(9)));
    QFont f = b->font();
    f.setPointSize(9);
    b->setFixedWidth(QFontMetrics(f).horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return b;
}

} // namespace

void TournamentPage::build_type_frame(QWidget* inner_frame)
{
    type_frame_ = new QGroupBox(inner_frame);
    type_frame_->setObjectName(QStringLiteral("tournament_type"));
    type_frame_->setStyleSheet(
        QStringLiteral("QGroupBox#tournament_type { background: %1; color: white; border: 1px solid #3a3a3a; margin-top: 14px; %2 }"
                       "QGroupBox#tournament_type::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: white; }")
            .arg(QLatin1String(BG_PANEL), font_css(9)));
    auto* layout = new QVBoxLayout(type_frame_);
    layout->setContentsMargins(8, 10, 8, 6);
    auto* group = new QButtonGroup(type_frame_);
    const std::pair<const char*, TournamentType> types[] = {{"type_single", TournamentType::Single},
                                                            {"type_double", TournamentType::Double},
                                                            {"type_round_robin", TournamentType::RoundRobin}};
    for (const auto& [name, type] : types) {
        auto* radio = new QRadioButton(type_frame_);
        radio->setObjectName(QString::fromLatin1(name));
        // Checked before the signal is connected, so building the page does not write type_.
        radio->setChecked(type == type_);
        group->addButton(radio);
        layout->addWidget(radio, 0, Qt::AlignLeft);
        type_radios_.emplace_back(radio, type);
        // Switching emits toggled twice, off for the old button and on for the new one; only the
        // second may set type_. The bracket on the canvas is not affected, since painting goes by
        // the manager's own type.
        connect(radio, &QRadioButton::toggled, this, [this, type](bool on) {
            if (on)
                type_ = type;
        });
    }
}

void TournamentPage::build_file_buttons(QWidget* inner_frame, QVBoxLayout* inner)
{
    load_ = small_button(inner_frame, QStringLiteral("load_bracket"), 18);
    save_image_ = small_button(inner_frame, QStringLiteral("save_bracket_image"), 18);
    save_standings_ = small_button(inner_frame, QStringLiteral("save_standings"), 18);
    inner->addSpacing(4);
    // The grid stays empty here. arrange_file_buttons fills it once the texts are set, because the
    // number of columns depends on their widths.
    file_grid_ = new QGridLayout();
    file_grid_->setContentsMargins(0, 0, 0, 0);
    file_grid_->setSpacing(4);
    inner->addLayout(file_grid_);
    connect(load_, &QPushButton::clicked, manager_.get(), &TournamentManager::load_bracket);
    connect(save_standings_, &QPushButton::clicked, manager_.get(), &TournamentManager::save_standings);
    connect(save_image_, &QPushButton::clicked, this, [this] {
        // The image is laid out at its natural size, so neither the zoom nor the size of the
        // window changes what is saved; the manager passes in the scale.
        manager_->save_bracket_image([this](double scale) {
            const QSize size = natural_size();
            return BracketCanvas::render(natural_items(), size.width(), size.height(), scale);
        });
    });
}

// Save, Load, image and standings share the panel's width two by two; when
// one of their texts is too long for half of it, they take a row each.
void TournamentPage::arrange_file_buttons()
{
    const QList<QPushButton*> buttons = {save_, load_, save_image_, save_standings_};
    // Room for the vertical scroll bar is set aside even while it is hidden, so the buttons still
    // fit when it appears.
    const int width = left_canvas_->width() - left_canvas_->verticalScrollBar()->sizeHint().width() - 4;
    const int spacing = file_grid_->horizontalSpacing();
    int needed = 0;
    for (QPushButton* b : buttons) {
        // Applies the style sheet first; otherwise the metrics could come from the unstyled font.
        b->ensurePolished();
        needed = std::max(needed, b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
    // With a width of 300 and a spacing of 4, texts needing up to 148 pixels give two columns of
    // 148. At 149 the pair would need 302, so each button gets a row of 300.
    const int columns = 2 * needed + spacing <= width ? 2 : 1;
    const int column_width = (width - (columns - 1) * spacing) / columns;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        QPushButton* b = buttons[i];
        // This runs again whenever the page is relabelled, so a button has to leave its old cell
        // before it takes a new one.
        file_grid_->removeWidget(b);
        b->setFixedWidth(column_width);
        file_grid_->addWidget(b, i / columns, i % columns);
    }
}

// canvas_ must exist before this is called, since its zoom signal is connected here.
QWidget* TournamentPage::build_bracket_bar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("bracket_bar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(6);
    fit_ = small_button(bar, QStringLiteral("bracket_fit"), 8);
    zoom_label_ = new QLabel(bar);
    zoom_label_->setObjectName(QStringLiteral("bracket_zoom"));
    zoom_label_->setStyleSheet(QStringLiteral("color: %1; ").arg(QLatin1String(FG_GRAY)) + font_css(8));
    layout->addWidget(fit_);
    layout->addWidget(zoom_label_);
    layout->addStretch();
    connect(fit_, &QPushButton::clicked, this, &TournamentPage::fit_bracket);
    // Steps multiply instead of adding, so equal steps in and out cancel unless a limit was
    // reached. Two steps from 100% give 1.3225, shown as 132%.
    connect(canvas_, &BracketCanvas::zoom_requested, this, [this](int steps) { set_zoom(canvas_->zoom() * std::pow(1.15, steps)); });
    return bar;
}

// The texts must be set before arrange_file_buttons measures them, including the one of save_,
// which is not set here. Setting the unchanged zoom again renews the translated zoom label and
// repaints the canvas, and with it the hint or the bracket's own words.
void TournamentPage::relabel_extras()
{
    type_frame_->setTitle(t(QStringLiteral("tournament_type")));
    for (const auto& [radio, type] : type_radios_)
        radio->setText(t(QStringLiteral("type_") + type_name(type)));
    load_->setText(t(QStringLiteral("load_bracket")));
    save_image_->setText(t(QStringLiteral("save_bracket_image")));
    save_standings_->setText(t(QStringLiteral("save_standings")));
    arrange_file_buttons();
    fit_->setText(t(QStringLiteral("bracket_fit")));
    fit_->setToolTip(t(QStringLiteral("bracket_fit_tip")));
    speedup_->setToolTip(t(QStringLiteral("speed_up_cpu_tip")));
    set_zoom(canvas_->zoom());
    update_cpu_level();
}

void TournamentPage::update_cpu_level()
{
    // The label may not have been built yet, in which case there is nothing to update.
    if (cpu_level_)
        cpu_level_->setText(t(QStringLiteral("cpu_level_from_versus"), {{QStringLiteral("level"), QString::number(manager_->ai_level())}}));
}

// Copies a loaded tournament back into the controls. Checking the type button also brings type_ in
// line through its toggled handler.
void TournamentPage::on_tournament_loaded()
{
    if (!built_)
        return;
    const TournamentManager& state = *manager_;
    for (const auto& [radio, type] : type_radios_)
        if (type == state.type)
            radio->setChecked(true);
    // The players return to their rows in seed order.
    std::vector<PlayerPtr> players;
    for (const auto& entry : state.stats.records())
        players.push_back(entry.player);
    // The statistics list players in order of creation, so they are sorted to put seed 1 in the
    // first row.
    std::sort(players.begin(), players.end(), [](const PlayerPtr& a, const PlayerPtr& b) { return a->seed < b->seed; });
    // Picks the smallest format that holds the players: nine select 12. With more than 20 no
    // format matches and the earlier choice stays.
    for (int n : FORMATS)
        if (n >= static_cast<int>(players.size())) {
            for (const auto& [radio, format] : format_radios_)
                if (format == n)
                    radio->setChecked(true);
            break;
        }
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ParticipantRow& row = rows_[i];
        // The index is reset first because that clears the edit text; done afterwards, it would
        // wipe the name. Rows beyond the last player end up empty and unchecked.
        row.combo->setCurrentIndex(-1);
        row.combo->setEditText(i < players.size() ? players[i]->name : QString());
        row.cpu_chk->setChecked(i < players.size() && players[i]->cpu);
    }
    update_slot_visibility();
}

void TournamentPage::set_zoom(double zoom)
{
    zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    // The canvas needs the new zoom before the repaint below, which reads it back to work out the
    // minimum size. The label shows the clamped value, not the requested one.
    canvas_->set_zoom(zoom);
    zoom_label_->setText(t(QStringLiteral("bracket_zoom"), {{QStringLiteral("percent"), QString::number(std::lround(zoom * 100))}}));
    _paint_se_tree_or_hint();
}

void TournamentPage::fit_bracket()
{
    if (!canvas_ || !manager_->drawn)
        return;
    const QSize needed = natural_size();
    const QSize view = bracket_scroll_->viewport()->size();
    if (needed.isEmpty() || view.isEmpty())
        return;
    // The tighter direction decides: a bracket of 1000 by 600 in a view of 800 by 600 gets 0.8.
    // Small brackets grow to 1.5 at most, and set_zoom still applies its lower limit, so a very
    // large one may need scrolling. The empty-size check above keeps the divisions valid.
    set_zoom(std::min({1.5, static_cast<double>(view.width()) / needed.width(), static_cast<double>(view.height()) / needed.height()}));
}

// The size at zoom 1, taken from the tournament the manager holds and not from the type button
// chosen for the page.
QSize TournamentPage::natural_size() const
{
    const TournamentManager& state = *manager_;
    const CanvasSize size = state.type == TournamentType::Single ? bracket_canvas_size(state.bracket, state.box_w, state.box_h)
                                                                 : event_canvas_size(state);
    return {size.width, size.height};
}

std::vector<PaintItem> TournamentPage::natural_items() const
{
    const TournamentManager& state = *manager_;
    if (state.type != TournamentType::Single)
        return paint_event(state);
    const QSize size = natural_size();
    // Passing the natural size gives the tightest layout, whereas _paint_se_tree passes the canvas
    // size and so spreads the bracket over spare room.
    return paint_se_tree(state.bracket, state.current_match, size.width(), size.height(), state.box_w, state.box_h, state.champion);
}

void TournamentPage::_show_current_match()
{
    // The current match is outlined last, in yellow, one rectangle per side.
    QRectF area;
    for (const PaintItem& item : canvas_->items())
        if (item.kind == PaintItem::Kind::Rect && item.fill.isEmpty())
            area |= QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
    if (area.isEmpty())
        return;
    const double z = canvas_->zoom();
    // Items are stored unscaled while the scroll area works in widget pixels, so the outline is
    // multiplied by the zoom.
    area = QRectF(area.topLeft() * z, area.size() * z);
    // Margins of half the outline plus 4 around its centre bring the whole match into view. An
    // outline 124 wide at zoom 0.5 becomes 62, which gives a margin of 35.
    bracket_scroll_->ensureVisible(qRound(area.center().x()), qRound(area.center().y()), qRound(area.width() / 2) + 4,
                                   qRound(area.height() / 2) + 4);
}

void TournamentPage::_paint_se_tree_or_hint()
{
    if (!canvas_)
        return;
    const TournamentManager& state = *manager_;
    if (!state.drawn) {
        // Drops the minimum left by an earlier bracket, so the hint does not keep the scroll bars
        // of a large drawing.
        canvas_->setMinimumSize(0, 0);
        canvas_->set_items(paint_hint(t(QStringLiteral("press_drawing")), canvas_->logical_width()));
        return;
    }
    const QSize needed = natural_size();
    const double z = canvas_->zoom();
    // A larger minimum resizes the canvas, which paints again from resized().
    canvas_->setMinimumSize(static_cast<int>(std::ceil(needed.width() * z)), static_cast<int>(std::ceil(needed.height() * z)));
    if (state.type == TournamentType::Single)
        _paint_se_tree(canvas_);
    else
        canvas_->set_items(paint_event(state));
}

void TournamentPage::_paint_se_tree(BracketCanvas* target)
{
    const TournamentManager& state = *manager_;
    // The logical size is the canvas in unscaled pixels. When the canvas is larger than its
    // minimum, paint_se_tree uses the extra room to move rounds and matches apart, while the boxes
    // keep their size.
    if (target)
        target->set_items(paint_se_tree(state.bracket, state.current_match, target->logical_width(), target->logical_height(),
                                        state.box_w, state.box_h, state.champion));
}

} // namespace taviro
