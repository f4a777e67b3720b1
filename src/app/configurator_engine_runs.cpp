// The engine started by START, Play or Preview: while it runs, START shows a
// running match and ignores presses, and Play and Preview rest, so one press
// never leaves two engines fighting over the same files.
#include "app/taviro_configurator.h"

#include "app/engine_launcher.h"
#include "i18n/translations.h"

#include <QPushButton>

namespace taviro {

void TaviroConfigurator::update_launch_buttons()
{
    const bool running = launcher->running();
    if (auto* start = qobject_cast<QPushButton*>(w.value(QStringLiteral("btn_start")))) {
        QString text = t(running ? QStringLiteral("match_running") : QStringLiteral("start"));
        // START is two lines high but only as wide as START needs in a small
        // window: the longer text takes both lines instead of being cut.
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (running && space > 0)
            text[space] = QLatin1Char('\n');
        start->setText(text);
        start->setEnabled(!running);
    }
    if (QWidget* button = w.value(QStringLiteral("btn_preview")))
        button->setEnabled(!running);
    top_bar->set_play_enabled(!running, t(QStringLiteral("engine_busy")));
}

} // namespace taviro
