// Guide windows. (Placeholder until the guide texts land.)
#include "app/taviro_configurator.h"

#include <QWidget>

namespace taviro {

QWidget* TaviroConfigurator::_guide(const QString&, const QString&) { return nullptr; }

} // namespace taviro
