#pragma once
// One player slot of the Quick Versus page, and the spin box its Life and
// Power (and the page's difficulty) use.

#include <QAbstractSpinBox>
#include <QFrame>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QStringListModel;

namespace taviro {

// A spin box whose arrows step within a range while the text stays free:
// whatever is typed is kept as typed, and the launch decides what of it
// reaches the engine. Stepping from a text that is not a number starts from
// the fallback value.
class FreeSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    FreeSpinBox(int minimum, int maximum, int step, int initial, QWidget* parent = nullptr);

    void set_text(const QString& text);
    void set_value(int value) { set_text(QString::number(value)); }
    // The text read as a whole number, or the fallback when it is not one.
    int value_or_fallback() const;
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Width of the text area in characters (7 unless set).
    void set_width_chars(int chars);

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    // Draws the two arrows itself, white on the styled arrow buttons.
    void paintEvent(QPaintEvent* event) override;

private:
    int minimum_;
    int maximum_;
    int step_;
    int fallback_;
    int width_chars_ = 7;
};

// A player slot: the slot name (a caption for P1 and P2, a check box for the
// optional slots), the character box, then Life, Power, Color and CPU.
class PlayerSlot : public QFrame {
    Q_OBJECT
public:
    // `player` is 1 to 8; `background` the team colour the slot sits on.
    PlayerSlot(int player, bool optional, const QString& background, QStringListModel* characters, QWidget* parent);

    int player() const { return player_; }
    QString name() const { return QStringLiteral("P%1").arg(player_); }
    bool optional() const { return optional_; }

    // Whether the slot takes part in the match. A mandatory slot is always on.
    bool enabled_flag() const;
    void set_enabled_flag(bool on);

    QString char_var() const;
    void set_char_var(const QString& text);
    QString life_var() const;
    QString power_var() const;
    QString color_var() const;
    bool computer() const;

    // Back to the values of a new match (the character shows `placeholder`).
    void reset(const QString& placeholder);
    // Captions and accessible names in the current language.
    void relabel();

    QLabel* name_lbl = nullptr;        // mandatory slots
    QCheckBox* enabled_chk = nullptr;  // optional slots
    QComboBox* combo = nullptr;
    FreeSpinBox* life = nullptr;
    FreeSpinBox* power = nullptr;
    QComboBox* color = nullptr;
    QCheckBox* cpu_chk = nullptr;
    QLabel* life_lbl = nullptr;
    QLabel* power_lbl = nullptr;
    QLabel* color_lbl = nullptr;

private:
    int player_;
    bool optional_;
};

} // namespace taviro
