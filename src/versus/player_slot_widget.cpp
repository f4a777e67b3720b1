#include "player_slot_widget.h"

#include "app/palette.h"
#include "i18n/translations.h"
#include "versus/command_line.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace taviro {

namespace {

QString font_css(int points, bool bold = false)
{
    return QStringLiteral("font-family: '%1'; font-size: %2pt;%3")
        .arg(QLatin1String(UI_FONT))
        .arg(points)
        .arg(bold ? QStringLiteral(" font-weight: bold;") : QString());
}

QLabel* caption(QWidget* parent, const QString& object_name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(object_name);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; ").arg(QLatin1String(FG_GRAY)) + font_css(8));
    return label;
}

} // namespace

// ---------------------------------------------------------------- FreeSpinBox

FreeSpinBox::FreeSpinBox(int minimum, int maximum, int step, int initial, QWidget* parent)
    : QAbstractSpinBox(parent)
    , minimum_(minimum)
    , maximum_(maximum)
    , step_(step)
    , fallback_(initial)
{
    setAlignment(Qt::AlignCenter);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    set_value(initial);
}

void FreeSpinBox::set_text(const QString& text)
{
    lineEdit()->setText(text);
}

int FreeSpinBox::value_or_fallback() const
{
    return whole_number_or(text(), fallback_);
}

void FreeSpinBox::stepBy(int steps)
{
    const qint64 next = qint64(value_or_fallback()) + qint64(steps) * step_;
    set_value(int(std::clamp<qint64>(next, minimum_, maximum_)));
    selectAll();
}

QAbstractSpinBox::StepEnabled FreeSpinBox::stepEnabled() const
{
    const int value = value_or_fallback();
    StepEnabled enabled = StepNone;
    if (value < maximum_)
        enabled |= StepUpEnabled;
    if (value > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

void FreeSpinBox::set_width_chars(int chars)
{
    width_chars_ = chars;
    updateGeometry();
}

QSize FreeSpinBox::sizeHint() const
{
    ensurePolished();
    const int text_width = fontMetrics().horizontalAdvance(QLatin1Char('0')) * width_chars_;
    QSize size = QAbstractSpinBox::sizeHint();
    size.setWidth(text_width + 30);
    return size;
}

QSize FreeSpinBox::minimumSizeHint() const
{
    return sizeHint();
}

// ----------------------------------------------------------------- PlayerSlot

PlayerSlot::PlayerSlot(int player, bool optional, const QString& background, QStringListModel* characters, QWidget* parent)
    : QFrame(parent)
    , player_(player)
    , optional_(optional)
{
    const QString id = name();
    setObjectName(QStringLiteral("slot_") + id);
    setStyleSheet(QStringLiteral(
        "#slot_%1 { background: %2; border: 1px solid rgba(255,255,255,40); border-radius: 4px; }"
        "QCheckBox { color: white; background: transparent; spacing: 5px; }"
        "QCheckBox::indicator { width: 13px; height: 13px; background: #222; border: 1px solid #777; }"
        "QCheckBox::indicator:checked { background: #3a7bd5; border: 1px solid white; }"
        "QAbstractSpinBox { background: #1a1a1a; color: white; border: 1px solid #555; padding: 1px 2px; %3 }"
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { background: #444; width: 14px; border: 0; }"
        "QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: #666; }"
        "QAbstractSpinBox::up-arrow { width: 0; height: 0; border-left: 4px solid transparent;"
        "  border-right: 4px solid transparent; border-bottom: 5px solid white; }"
        "QAbstractSpinBox::down-arrow { width: 0; height: 0; border-left: 4px solid transparent;"
        "  border-right: 4px solid transparent; border-top: 5px solid white; }")
                      .arg(id, background, font_css(9)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 5);
    column->setSpacing(3);

    const QString header_css = QStringLiteral("color: white; background: transparent; ") + font_css(9, true);
    if (optional_) {
        enabled_chk = new QCheckBox(id, this);
        enabled_chk->setObjectName(id + QStringLiteral("_enabled"));
        enabled_chk->setStyleSheet(header_css);
        enabled_chk->setCursor(Qt::PointingHandCursor);
        column->addWidget(enabled_chk, 0, Qt::AlignLeft);
    } else {
        name_lbl = new QLabel(id, this);
        name_lbl->setObjectName(id + QStringLiteral("_name"));
        name_lbl->setStyleSheet(header_css);
        column->addWidget(name_lbl, 0, Qt::AlignLeft);
    }

    combo = new QComboBox(this);
    combo->setObjectName(id + QStringLiteral("_combo"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setModel(characters);
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    combo->setEditText(QString());
    column->addWidget(combo);

    auto* row = new QHBoxLayout();
    row->setSpacing(5);
    life_lbl = caption(this, id + QStringLiteral("_life_lbl"));
    life = new FreeSpinBox(100, 99900, 100, 1000, this);
    life->setObjectName(id + QStringLiteral("_life"));
    power_lbl = caption(this, id + QStringLiteral("_power_lbl"));
    power = new FreeSpinBox(0, 99900, 100, 3000, this);
    power->setObjectName(id + QStringLiteral("_power"));
    color_lbl = caption(this, id + QStringLiteral("_color_lbl"));
    color = new QComboBox(this);
    color->setObjectName(id + QStringLiteral("_color"));
    color->setEditable(true);
    color->setInsertPolicy(QComboBox::NoInsert);
    color->addItem(QStringLiteral("auto"));
    for (int i = 1; i <= 9; ++i)
        color->addItem(QString::number(i));
    color->setMinimumContentsLength(5);
    color->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cpu_chk = new QCheckBox(this);
    cpu_chk->setObjectName(id + QStringLiteral("_cpu"));
    cpu_chk->setStyleSheet(font_css(9));
    cpu_chk->setCursor(Qt::PointingHandCursor);

    row->addWidget(life_lbl);
    row->addWidget(life);
    row->addSpacing(4);
    row->addWidget(power_lbl);
    row->addWidget(power);
    row->addSpacing(4);
    row->addWidget(color_lbl);
    row->addWidget(color);
    row->addSpacing(4);
    row->addWidget(cpu_chk);
    row->addStretch(1);
    column->addLayout(row);

    set_enabled_flag(!optional_);
    relabel();
}

bool PlayerSlot::enabled_flag() const
{
    return enabled_chk ? enabled_chk->isChecked() : true;
}

void PlayerSlot::set_enabled_flag(bool on)
{
    if (enabled_chk)
        enabled_chk->setChecked(on);
}

QString PlayerSlot::char_var() const { return combo->currentText(); }
void PlayerSlot::set_char_var(const QString& text) { combo->setEditText(text); }
QString PlayerSlot::life_var() const { return life->text(); }
QString PlayerSlot::power_var() const { return power->text(); }
QString PlayerSlot::color_var() const { return color->currentText(); }
bool PlayerSlot::computer() const { return cpu_chk->isChecked(); }

void PlayerSlot::reset(const QString& placeholder)
{
    set_char_var(placeholder);
    life->set_value(1000);
    power->set_value(3000);
    color->setEditText(QStringLiteral("auto"));
    cpu_chk->setChecked(false);
    set_enabled_flag(false);
}

void PlayerSlot::relabel()
{
    const QString id = name();
    life_lbl->setText(t(QStringLiteral("life")));
    power_lbl->setText(t(QStringLiteral("power")));
    color_lbl->setText(t(QStringLiteral("color")));
    cpu_chk->setText(t(QStringLiteral("cpu")));
    combo->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("tab_characters")));
    life->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("life")));
    power->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("power")));
    color->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("color")));
}

} // namespace taviro
