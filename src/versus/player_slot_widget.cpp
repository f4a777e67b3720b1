/*
 * Builds the controls of one player slot and a spin box that steps within a range but never
 * corrects what is typed. The spin box keeps its text as the only state and reads a number from it
 * on each step, so the slot can hand the raw Life and Power texts to its caller. A slot has either
 * a check box or a plain label as its header, and whether the check box exists decides if the slot
 * can be switched off. User edits of the character box switch an optional slot on, while changes
 * made by the program do not, which lets reset() and relabel() write to that box freely.
 */
#include "player_slot_widget.h"

#include "app/palette.h"
#include "app/typed_text_widgets.h"
#include "i18n/translations.h"
#include "versus/command_line.h"
#include "versus/versus_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyleOptionSpinBox>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace taviro {

using namespace versus_ui;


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

// The fallback is the constructor's initial value, not the last valid number. A Life box showing
// "abc" counts as 1000, so one step up gives 1100.
int FreeSpinBox::value_or_fallback() const
{
    return whole_number_or(text(), fallback_);
}

void FreeSpinBox::stepBy(int steps)
{
    // The sum is taken in 64 bits because the typed number may lie near the limit of int. Clamping
    // comes after the step: in a Life box, 150 stepped down by 100 becomes 50 and is shown as 100.
    const qint64 next = qint64(value_or_fallback()) + qint64(steps) * step_;
    set_value(int(std::clamp<qint64>(next, minimum_, maximum_)));
    selectAll();
}

QAbstractSpinBox::StepEnabled FreeSpinBox::stepEnabled() const
{
    // A typed number may lie outside the range. At 120000 in a Life box only the down arrow works,
    // and its first step lands on 99900, the maximum.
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
    // Tells the parent layout to ask for the size hint again, as width_chars_ feeds into it.
    updateGeometry();
}

QSize FreeSpinBox::sizeHint() const
{
    // The style sheet can change the font, so it has to be applied before the digits are measured.
    ensurePolished();
    const int text_width = fontMetrics().horizontalAdvance(QLatin1Char('0')) * width_chars_;
    QSize size = QAbstractSpinBox::sizeHint();
    size.setWidth(text_width + 30);
    return size;
}

QSize FreeSpinBox::minimumSizeHint() const
{
    // Equal to the preferred size, so a layout under pressure does not squeeze the box below its
    // digits.
    return sizeHint();
}

void FreeSpinBox::paintEvent(QPaintEvent* event)
{
    // The base class paints first; the triangles drawn afterwards would otherwise be covered by
    // the buttons.
    QAbstractSpinBox::paintEvent(event);
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StepEnabled enabled = stepEnabled();
    const auto arrow = [&](QStyle::SubControl control, bool up, bool on) {
        const QRectF r = style()->subControlRect(QStyle::CC_SpinBox, &option, control, this);
        if (r.isEmpty())
            return;
        const QPointF c = r.center();
        const qreal half = std::min<qreal>(4.0, r.width() / 3.0);
        // Half the triangle's height, with a sign for its direction. Since y grows downwards, an
        // up arrow with half = 4 has tip = -2.4: its base lies 2.4 below the centre and its point
        // 2.4 above.
        const qreal tip = up ? -half * 0.6 : half * 0.6;
        QPainterPath path;
        path.moveTo(c.x() - half, c.y() - tip);
        path.lineTo(c.x() + half, c.y() - tip);
        path.lineTo(c.x(), c.y() + tip);
        path.closeSubpath();
        // Grey marks both a disabled box and a direction in which the range is used up.
        painter.fillPath(path, on && isEnabled() ? QColor(Qt::white) : QColor(0x88, 0x88, 0x88));
    };
    arrow(QStyle::SC_SpinBoxUp, true, enabled.testFlag(StepUpEnabled));
    arrow(QStyle::SC_SpinBoxDown, false, enabled.testFlag(StepDownEnabled));
}

// ----------------------------------------------------------------- PlayerSlot

PlayerSlot::PlayerSlot(int player, bool optional, const QString& background, QStringListModel* characters, QWidget* parent)
    : QFrame(parent)
    , player_(player)
    , optional_(optional)
{
    const QString id = name();
    setObjectName(QStringLiteral("slot_") + id);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("#slot_%1 { background: %2; border: 1px solid rgba(255,255,255,40); border-radius: 4px; }")
                      .arg(id, background)
                  + check_box_css() + spin_box_css("#1a1a1a"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 5);
    column->setSpacing(3);

    const QString header_css = QStringLiteral("color: white; background: transparent; ") + font_css(9, true);
    // Exactly one of enabled_chk and name_lbl is created and the other stays null. enabled_flag()
    // and set_enabled_flag() test enabled_chk for this reason.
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

    combo = combo_box(this, id + QStringLiteral("_combo"), true, 28, {});
    // The model belongs to the caller, and the page gives the same one to each of its slots, so
    // its entries must not be changed for a single slot.
    combo->setModel(characters);
    offer_entries_in_popup(combo, Qt::MatchContains);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Attaching a filled model can select its first entry; clearing the text keeps that character
    // from looking chosen.
    combo->setEditText(QString());
    column->addWidget(combo);

    auto* row = new QHBoxLayout();
    row->setSpacing(5);
    life_lbl = caption(this, id + QStringLiteral("_life_lbl"), 8);
    life = new FreeSpinBox(100, 99900, 100, 1000, this);
    life->setObjectName(id + QStringLiteral("_life"));
    power_lbl = caption(this, id + QStringLiteral("_power_lbl"), 8);
    power = new FreeSpinBox(0, 99900, 100, 3000, this);
    power->setObjectName(id + QStringLiteral("_power"));
    color_lbl = caption(this, id + QStringLiteral("_color_lbl"), 8);
    QStringList colors;
    for (int i = 1; i <= 9; ++i)
        colors << QString::number(i);
    color = combo_box(this, id + QStringLiteral("_color"), true, 5, colors);
    // "auto" (no palette option) is shown in the interface language.
    color->insertItem(0, t(QStringLiteral("color_auto")), QStringLiteral("auto"));
    color->setCurrentIndex(0);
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
    // Runs after all the controls exist, because it writes to each caption without a null check.
    relabel();

    if (optional_) {
        // A character chosen for a slot that is off turns it on: the player
        // is meant to take part (typed, picked from the list or from the
        // popup of matching names).
        const auto chosen = [this] {
            if (!combo->currentText().trimmed().isEmpty())
                set_enabled_flag(true);
        };
        // textEdited and activated report only what the user does. With textChanged, the
        // placeholder written by reset() would count as a character and switch the slot on.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, chosen);
        connect(combo, &QComboBox::activated, this, chosen);
        on_popup_pick(combo, this, chosen);
    }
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
QString PlayerSlot::color_var() const { return chosen_value(color); }
bool PlayerSlot::computer() const { return cpu_chk->isChecked(); }

// On a mandatory slot the final call does nothing, since there is no check box to clear, so P1 and
// P2 stay on.
void PlayerSlot::reset(const QString& placeholder)
{
    set_char_var(placeholder);
    life->set_value(1000);
    power->set_value(3000);
    show_value(color, QStringLiteral("auto"));
    cpu_chk->setChecked(false);
    set_enabled_flag(false);
}

void PlayerSlot::relabel()
{
    const QString id = name();
    life_lbl->setText(t(QStringLiteral("life")));
    power_lbl->setText(t(QStringLiteral("power")));
    color_lbl->setText(t(QStringLiteral("color")));
    // Only the text of entry 0 is translated; its value stays "auto", so color_var() does not
    // depend on the language.
    keep_choice(color, [this] { color->setItemText(0, t(QStringLiteral("color_auto"))); });
    cpu_chk->setText(t(QStringLiteral("cpu")));
    combo->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("character")));
    life->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("life")));
    power->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("power")));
    color->setAccessibleName(id + QLatin1Char(' ') + t(QStringLiteral("color")));
    // The "(select character)" placeholder follows the language; a name stays.
    if (texts_in_every_language(QStringLiteral("select_character")).contains(char_var()))
        set_char_var(t(QStringLiteral("select_character")));
}

} // namespace taviro
