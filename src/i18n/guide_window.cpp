// The netplay guide windows: each press of a guide button opens another one.
// They belong to the main window (staying in front of it) but never block it.
#include "app/taviro_configurator.h"

#include "app/palette.h"
#include "app/window_keys_ui.h"
#include "i18n/translations.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

namespace taviro {

namespace {

constexpr char GUIDE_BG[] = "#1e1e1e";
constexpr char GUIDE_FG[] = "#e0e0e0";
constexpr int GUIDE_WIDTH = 860;
constexpr int GUIDE_HEIGHT = 780;

QTextEdit* make_guide_text(QWidget* parent, const QString& title, const QString& body)
{
    auto* text = new QTextEdit(parent);
    text->setObjectName(QStringLiteral("guide_text"));
    text->setAccessibleName(title);
    text->setFrameShape(QFrame::NoFrame);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The frame has no border until it gets the focus; the ring then shows keyboard users where
    // they are.
    text->setStyleSheet(QStringLiteral("QTextEdit { background: %1; color: %2; border: none; font-family: '%3'; font-size: 10pt; }"
                                       "QTextEdit:focus { border: 2px solid %4; }")
                            .arg(QLatin1String(GUIDE_BG), QLatin1String(GUIDE_FG), QLatin1String(UI_FONT), QLatin1String(FOCUS_RING)));
    // Plain text: a guide is never interpreted as markup.
    text->setAcceptRichText(false);
    QTextCursor cursor(text->document());
    // insertText takes the body literally: a "<b>" in it appears as those three characters.
    cursor.insertText(body);
    // frameFormat() returns a copy, so the changed margins take effect only when they are set back
    // on the root frame.
    QTextFrameFormat margins = text->document()->rootFrame()->frameFormat();
    margins.setLeftMargin(16);
    margins.setRightMargin(16);
    margins.setTopMargin(14);
    margins.setBottomMargin(14);
    text->document()->rootFrame()->setFrameFormat(margins);
    // Puts the widget's own cursor at the start, so that the guide opens at its top.
    text->moveCursor(QTextCursor::Start);
    // Must come before the interaction flags, because setReadOnly sets flags of its own and would
    // undo the keyboard selection.
    text->setReadOnly(true);
    // Keyboard users can still select and copy the text.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return text;
}

} // namespace

// The window deletes itself when closed, and goes with root if that is destroyed first. The
// returned pointer is therefore valid only while the guide is open, and callers must not delete
// it.
QWidget* TaviroConfigurator::_guide(const QString& title, const QString& body)
{
    // Qt::Window makes this a separate window although it has a parent; without the flag it would
    // be drawn inside root.
    auto* window = new QWidget(root, Qt::Window);
    window->setObjectName(QStringLiteral("guide_window"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->setWindowTitle(title);
    window->resize(GUIDE_WIDTH, GUIDE_HEIGHT);
    window->setStyleSheet(QStringLiteral("#guide_window { background: %1; }").arg(QLatin1String(GUIDE_BG)));

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(0);
    // The stretch of 1 gives the text all the height gained when the window grows.
    layout->addWidget(make_guide_text(window, title, body), 1);
    layout->addSpacing(10 + 8);

    auto* close = new QPushButton(t(QStringLiteral("close")), window);
    close->setObjectName(QStringLiteral("guide_close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: #444; color: white; border: none; padding: 5px 8px;"
                                        " font-family: '%1'; font-size: 10pt; }"
                                        "QPushButton:hover { background: #555; }"
                                        "QPushButton:focus { outline: 2px solid %2; }")
                             .arg(QLatin1String(UI_FONT), QLatin1String(FOCUS_RING)));
    // Set before the width is worked out, as the next line measures with this font.
    close->setFont(QFont(QString::fromLatin1(UI_FONT), 10));
    // Room for 12 digits plus the 8 px padding on both sides: with a digit 8 px wide, 8 * 12 + 16
    // = 112 px.
    close->setMinimumWidth(close->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 16);
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);

    close_on_escape(window);
    // show() returns at once, so the caller goes on while the guide stays open.
    window->show();
    return window;
}

} // namespace taviro
