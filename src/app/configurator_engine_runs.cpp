// The engine started by Play, START or Preview: while it runs, Play rests
// (the Quick Versus page rests its own buttons), so one press never leaves
// two engines fighting over the same files.
#include "app/taviro_configurator.h"

#include "app/engine_launcher.h"
#include "app/top_bar_widget.h"
#include "i18n/translations.h"

#include <QPushButton>

namespace taviro {

void TaviroConfigurator::update_launch_buttons()
{
    top_bar->set_play_enabled(!launcher->running(), t(QStringLiteral("engine_busy")));
}

} // namespace taviro
