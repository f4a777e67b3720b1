#include "versus_widgets.h"

#include "app/installed_fonts_ui.h"
#include "app/palette.h"
#include "app/typed_text_widgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace taviro::versus_ui {

int char_width(const QWidget* widget, int chars)
{
    return widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars;
}

// One arg call fills %1 and %2 in a single pass, so neither inserted text is searched for markers
// again.
QString spin_box_css(const char* background)
{
    return QStringLiteral(
               "QAbstractSpinBox { background: %1; color: white; border: 1px solid #555; padding: 1px 2px; %2 }"
               "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { background: #444; width: 14px; border: 0; }"
               "QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: #666; }"
               "QAbstractSpinBox::up-arrow, QAbstractSpinBox::down-arrow { image: none; width: 0; height: 0; }")
        .arg(QLatin1String(background), font_css(9));
}

QString check_box_css()
{
    return QStringLiteral(
        "QCheckBox { color: white; background: transparent; spacing: 6px; }"
        "QCheckBox::indicator { width: 13px; height: 13px; background: #222; border: 1px solid #777; }"
        "QCheckBox::indicator:checked { background: #3a7bd5; border: 1px solid white; }"
        "QCheckBox:disabled { color: #666; } QCheckBox::indicator:disabled { background: #222; border: 1px solid #444; }");
}

QLabel* caption(QWidget* parent, const QString& name, int points)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; ").arg(QLatin1String(FG_GRAY)) + font_css(points));
    return label;
}

QPushButton* flat_button(QWidget* parent, const QString& name, const char* background, int points)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; border-radius: 3px; padding: 4px 8px; %2 }"
                                         "QPushButton:hover { background: #666; } QPushButton:pressed { background: #222; }"
                                         "QPushButton:disabled { color: #999; }")
                              .arg(QLatin1String(background), font_css(points)));
    return button;
}

namespace {

// A box whose list window is made when it first opens: a page of many boxes
// shows sooner. setEditable, view() and setSizeAdjustPolicy would each make
// it at once, so until then the box works out the size that policy gives
// itself.
class ListOnDemandComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The box is as wide as `chars` characters, whatever its entries.
    void keep_to_length(int chars)
    {
        setMinimumContentsLength(chars);
        // A positive length only raises a flag while the list is not made, and length_hint does
        // the sizing. A length of 0 or less sets the policy straight away, because length_hint is
        // not used for it.
        if (list_ready_ || chars <= 0)
            setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        else
            length_only_ = true;
        // Raising the flag changes the hints without QComboBox knowing, so the layout has to be
        // told to ask again.
        updateGeometry();
    }

    QSize sizeHint() const override { return length_only_ && !list_ready_ ? length_hint() : QComboBox::sizeHint(); }
    // Gives the same answer as sizeHint while the list is not made, so a layout cannot squeeze the
    // box below its promised length.
    QSize minimumSizeHint() const override
    {
        return length_only_ && !list_ready_ ? length_hint() : QComboBox::minimumSizeHint();
    }

    void showPopup() override
    {
        if (!list_ready_) {
            // Set before the calls below, so a size asked for while they run already comes from
            // QComboBox. It also keeps this setup to the first opening.
            list_ready_ = true;
            if (length_only_)
                setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // With uniform sizes the view need not measure each entry. The cast skips a view that
            // is not a QListView.
            if (auto* list = qobject_cast<QListView*>(view()))
                list->setUniformItemSizes(true); // thousands of characters
            if (isEditable())
                view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // Called once per box, when the view exists and is set up but the popup is not shown
            // yet.
            list_made(this);
        }
        QComboBox::showPopup();
    }

private:
    // What QComboBox answers for AdjustToMinimumContentsLengthWithIcon.
    QSize length_hint() const
    {
        // With 20 characters, an X 8 pixels wide, a 16 by 16 icon and a font 15.2 high, the
        // contents are 20 * 8 + 16 + 4 = 180 wide and max(16, 14) + 2 = 18 high. A longer
        // placeholder widens them, and a taller icon raises them.
        const QFontMetrics metrics = fontMetrics();
        QSize hint(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + 4,
                   std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        if (!placeholderText().isEmpty())
            hint.setWidth(std::max(hint.width(), metrics.boundingRect(placeholderText()).width()));
        hint.setHeight(std::max(hint.height(), iconSize().height() + 2));
        // The style adds its frame and arrow button around the contents, so the result follows the
        // style sheet in force.
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
    }

    // Turns true at the first showPopup and stays true.
    bool list_ready_ = false;
    // True when keep_to_length has put off the size policy; showPopup then sets the policy for
    // real.
    bool length_only_ = false;
};

// QComboBox::setLineEdit makes a completer for an edit that has none, and
// offer_entries_in_popup drops it at once: a stand-in shared by every box
// spares making one per box. It never completes, so it has no popup, and
// it lives as long as the program.
QCompleter* stand_in_completer()
{
    // It has no parent, so a line edit that drops it does not delete it for the other boxes.
    static QCompleter* const shared = [] {
        auto* completer = new QCompleter(QStringList());
        completer->setCompletionMode(QCompleter::InlineCompletion);
        return completer;
    }();
    return shared;
}

} // namespace

QComboBox* combo_box(QWidget* parent, const QString& name, bool editable, int chars, const QStringList& items)
{
    auto* combo = new ListOnDemandComboBox(parent);
    make_list_on_demand(combo);
    combo->setObjectName(name);
    if (editable) {
        auto* edit = new QLineEdit(combo);
        // Must come before setLineEdit, which would otherwise find no completer and make one for
        // this box.
        edit->setCompleter(stand_in_completer());
        combo->setLineEdit(edit);
        // Pressing Enter on typed text must not add it to the entries.
        combo->setInsertPolicy(QComboBox::NoInsert);
        offer_entries_in_popup(combo);
    }
    combo->addItems(items);
    combo->keep_to_length(chars);
    return combo;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #3a3a3a;"));
    return line;
}

QGroupBox* team_box(QWidget* parent, const QString& name, const char* background, const char* edge)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setProperty("team_background", QString::fromLatin1(background));
    // The selector names this one box, so group boxes nested inside it do not take on its border
    // and title. The name must therefore be the object name set above.
    box->setStyleSheet(QStringLiteral(
        "QGroupBox#%1 { background: %2; border: 2px solid %3; border-radius: 6px; margin-top: 12px; padding-top: 14px; color: white; %4 }"
        "QGroupBox#%1::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 2px 12px;"
        "  background: %3; color: white; border-radius: 4px; }")
                           .arg(name, QLatin1String(background), QLatin1String(edge), font_css(11, true)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(7);
    return box;
}

QFont sign_font(int points)
{
    // Asking the font database about a family it lacks is slow: asked once.
    static const QString family = [] {
        // The first installed name wins: with both Arial Black and DejaVu Sans Condensed present,
        // Arial Black is taken. With none present the empty result is kept too, and the font stays
        // in the default family.
        for (const char* candidate : {"Impact", "Haettenschweiler", "Arial Black", "Nimbus Sans Narrow", "DejaVu Sans Condensed"})
            if (family_installed(QLatin1String(candidate)))
                return QString::fromLatin1(candidate);
        return QString();
    }();
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

WatermarkLabel::WatermarkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(QStringLiteral("watermark_") + text);
    setAlignment(Qt::AlignCenter);
    setFont(sign_font(96));
    // An alpha of 22 out of 255 leaves the text about 9 percent opaque.
    setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 22); background: transparent;"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Clicks go through the mark to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The height is tested at each paint, so the mark comes back when the box grows. With capitals 90
// pixels high it needs 98 pixels; at 97 nothing is drawn.
void WatermarkLabel::paintEvent(QPaintEvent* event)
{
    // A sliver of the glyphs would look like a drawing fault.
    if (height() >= fontMetrics().capHeight() + 8)
        QLabel::paintEvent(event);
}

} // namespace taviro::versus_ui
