#include "app/installed_fonts_ui.h"

#include <QFontDatabase>
#include <QSet>
#include <QStringList>

namespace taviro {

namespace {

// A family found in several foundries is listed once per foundry, as
// "Family [foundry]": names are compared without the foundry and letter case.
QString plain_family(QString name)
{
    if (name.endsWith(QLatin1Char(']'))) {
        const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
        if (open > 0)
            name.truncate(open);
    }
    return name.toCaseFolded();
}

} // namespace

bool family_installed(const QString& family)
{
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& name : QFontDatabase::families())
            names.insert(plain_family(name));
        return names;
    }();
    return installed.contains(plain_family(family));
}

} // namespace taviro
