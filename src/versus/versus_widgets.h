#pragma once
// Small building blocks shared by the Quick Versus page and its player slots:
// fonts, styled captions, buttons and combo boxes, the team boxes and the
// faded team mark.

#include "app/palette.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace taviro::versus_ui {

// The width of `chars` digits in the widget's font.
int char_width(const QWidget* widget, int chars);
// Style of the free-text spin boxes: white text on `background`, arrow
// buttons "#444" (the arrows themselves are painted by the spin box).
QString spin_box_css(const char* background);
// Style of check boxes on a dark background.
QString check_box_css();

QLabel* caption(QWidget* parent, const QString& name, int points);
QPushButton* flat_button(QWidget* parent, const QString& name, const char* background, int points = 9);
// A box that makes its list window when first opened, not before: a window
// full of boxes shows sooner.
QComboBox* combo_box(QWidget* parent, const QString& name, bool editable, int chars, const QStringList& items);
QFrame* divider(QWidget* parent);
QGroupBox* team_box(QWidget* parent, const QString& name, const char* background, const char* edge);

// The heavy display face of the "VS" sign: Impact where installed, else a
// similar installed face (some systems substitute a symbol font for Impact).
QFont sign_font(int points);

// A large faded text filling the free part of a team box. It takes no room
// of its own and draws nothing when too little of it would show.
class WatermarkLabel : public QLabel {
public:
    WatermarkLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace taviro::versus_ui
