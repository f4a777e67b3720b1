#include "app/installed_fonts_ui.h"

#include <QFontDatabase>
#include <QStringList>

namespace taviro {

bool family_installed(const QString& family)
{
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family, Qt::CaseInsensitive);
}

} // namespace taviro
