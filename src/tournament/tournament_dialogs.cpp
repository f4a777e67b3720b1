/*
 * Builds the winner dialog, the champion window and the statistics window in code and shows them
 * without waiting for an answer. Each function creates its widgets under the new window, gives the
 * texts that depend on the language in a keep_relabelled callback, connects the buttons and
 * returns the window already shown. Answers come back through the callbacks passed in, after the
 * window has been closed. The windows delete themselves on close, so a returned pointer must not
 * be used after that.
 */
#include "tournament/tournament_dialogs.h"

#include "app/palette.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace taviro {

namespace {

// The parent owns the button. The background is any style sheet colour and fills %1; the object
// name is set for lookup and does not affect the style here.
QPushButton* flat_button(QWidget* parent, const QString& object_name, const QString& text, const char* background)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(object_name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 5px 10px; }"
                                    "QPushButton:hover { border: 1px solid #ddd; }")
                         .arg(QLatin1String(background)));
    return b;
}

// The width of `chars` digits, or more when the text needs it (a long name,
// a long translation), up to the dialog's width.
void set_width_in_chars(QPushButton* b, int chars)
{
    // With digits 8 pixels wide, 22 chars give 192. A size hint of 150 keeps 192, one of 300 gives
    // 300, and one of 450 is cut to 390, which still fits the dialog's 400.
    const int base = QFontMetrics(b->font()).horizontalAdvance(QLatin1Char('0')) * chars + 16;
    b->setFixedWidth(std::max(base, std::min(b->sizeHint().width(), 390)));
}

} // namespace

QDialog* open_winner_dialog(QWidget* parent, const QString& name0, const QString& name1, std::function<void()> on_side0,
                            std::function<void()> on_side1, std::function<void()> on_draw)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("winner_dialog"));
    // Closing deletes the dialog later, from the event loop, so a click handler can still run its
    // action after close().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(), as Qt does not apply a change to a visible window.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setFixedSize(400, 210);
    dialog->setStyleSheet(QStringLiteral("QDialog#winner_dialog { background: #1e1e1e; }"));

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The heading holds only the names and a fixed word, so it is set once and stays out of the
    // relabelling below.
    auto* heading = new QLabel(name0 + QStringLiteral("  vs  ") + name1, dialog);
    heading->setObjectName(QStringLiteral("winner_heading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: white; margin: 16px 0; ") + font_css(13, true));
    layout->addWidget(heading);

    struct Choice {
        const char* object_name;
        const char* background;
        int width;
        std::function<void()> action;
    };
    // The order matters: the relabelling below addresses the buttons as 0, 1 and 2, with the draw
    // last.
    const Choice choices[] = {
        {"winner_0", "#1e90ff", 22, std::move(on_side0)},
        {"winner_1", "#ff4500", 22, std::move(on_side1)},
        {"draw_rematch", "#888", 26, std::move(on_draw)},
    };
    std::vector<QPushButton*> buttons;
    for (const Choice& choice : choices) {
        QPushButton* b = flat_button(dialog, QString::fromLatin1(choice.object_name), QString(), choice.background);
        // The wanted width is stored on the button because it is fixed again each time its text
        // changes.
        b->setProperty("width_chars", choice.width);
        buttons.push_back(b);
        layout->addSpacing(3);
        layout->addWidget(b, 0, Qt::AlignHCenter);
        layout->addSpacing(3);
        // The action may replace the dialog, so it runs after the close.
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, action = choice.action] {
            dialog->close();
            if (action)
                action();
        });
    }
    layout->addStretch();
    // The buttons were made without text and get it here. The captured names are put into the
    // translated sentence each time, and the widths follow, since a translation may be longer than
    // the text before it.
    keep_relabelled(dialog, [dialog, buttons, name0, name1] {
        dialog->setWindowTitle(t(QStringLiteral("match_finished")));
        buttons[0]->setText(t(QStringLiteral("match_winner"), {{QStringLiteral("name"), name0}}));
        buttons[1]->setText(t(QStringLiteral("match_winner"), {{QStringLiteral("name"), name1}}));
        buttons[2]->setText(t(QStringLiteral("draw_rematch")));
        for (QPushButton* b : buttons)
            set_width_in_chars(b, b->property("width_chars").toInt());
    });
    dialog->show();
    return dialog;
}

QWidget* open_champion_window(QWidget* parent, const QString& name, std::function<void()> on_show_statistics)
{
    // Qt::Window makes this a window of its own although it has a parent; the parent still
    // destroys it when it goes away itself.
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("champion_window"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(500, 260);
    // The selector with the object name keeps the background off the child widgets, which would
    // otherwise take it over.
    window->setStyleSheet(QStringLiteral("QWidget#champion_window { background: #111; }"));

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The trophy lies beyond 16 bits and is two units in a QString. fromUtf8 needs the literal to
    // be compiled as UTF-8.
    const QString trophy = QString::fromUtf8("\U0001F3C6");
    auto* title = new QLabel(window);
    title->setObjectName(QStringLiteral("champion_title"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #ffd700; margin: 24px 0; ") + font_css(14, true));
    auto* champion = new QLabel(name, window);
    champion->setObjectName(QStringLiteral("champion_name"));
    champion->setAlignment(Qt::AlignCenter);
    champion->setStyleSheet(QStringLiteral("color: white; margin: 8px; ") + font_css(20, true));
    layout->addWidget(title);
    layout->addWidget(champion);

    QPushButton* stats = flat_button(window, QStringLiteral("show_statistics"), QString(), "#444");
    QPushButton* close = flat_button(window, QStringLiteral("close"), QString(), "#444");
    keep_relabelled(window, [window, title, trophy, stats, close] {
        window->setWindowTitle(t(QStringLiteral("grand_champion")));
        title->setText(trophy + QStringLiteral("  ") + t(QStringLiteral("grand_champion")) + QStringLiteral("  ") + trophy);
        stats->setText(t(QStringLiteral("show_statistics")));
        close->setText(t(QStringLiteral("close")));
    });
    for (QPushButton* b : {stats, close}) {
        layout->addSpacing(6);
        layout->addWidget(b, 0, Qt::AlignHCenter);
        layout->addSpacing(4);
    }
    layout->addStretch();
    // The window is closed first and the callback runs afterwards; an empty callback just closes
    // it. The other button only closes.
    QObject::connect(stats, &QPushButton::clicked, window, [window, on_show_statistics = std::move(on_show_statistics)] {
        window->close();
        if (on_show_statistics)
            on_show_statistics();
    });
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    window->show();
    return window;
}

// `text` is a function, not a string, so the content can be produced again in another language.
// What it captures must live as long as the window. An empty function gives an empty page.
QWidget* open_stats_window(QWidget* parent, std::function<QString()> text)
{
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("stats_window"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(500, 450);
    window->setStyleSheet(QStringLiteral("QWidget#stats_window { background: #1e1e1e; }"));

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(0);
    auto* area = new QPlainTextEdit(window);
    area->setObjectName(QStringLiteral("stats_text"));
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setWordWrapMode(QTextOption::WordWrap);
    area->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #1e1e1e; color: #e0e0e0; border: 0; padding: 10px 12px; }"
                                       "QPlainTextEdit:focus { border: 2px solid %1; }").arg(QLatin1String(FOCUS_RING)));
    // A fixed-pitch fallback keeps the columns aligned where Consolas is missing.
    QFont mono(QStringLiteral("Consolas"), 11);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    area->setFont(mono);
    area->setReadOnly(true);
    // Stretch 1 gives the text all the spare height when the window grows; the button keeps its
    // size.
    layout->addWidget(area, 1);

    QPushButton* close = flat_button(window, QStringLiteral("close"), QString(), "#444");
    keep_relabelled(window, [window, area, close, text = std::move(text)] {
        window->setWindowTitle(t(QStringLiteral("show_statistics")));
        area->setAccessibleName(t(QStringLiteral("show_statistics")));
        // This replaces the whole text, so the scroll position and any selection are lost on a
        // relabel.
        area->setPlainText(text ? text() : QString());
        close->setText(t(QStringLiteral("close")));
    });
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    window->show();
    return window;
}

} // namespace taviro
