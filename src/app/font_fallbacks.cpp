#include "app/font_fallbacks.h"

namespace taviro {

QStringList sans_fallbacks(const QStringList& installed_families)
{
    // Close to Segoe UI in shape and width first (Selawik is drawn to its
    // metrics), then the usual sans faces of Windows, Wine and Linux.
    static const char* const PREFERRED[] = {
        "Selawik", "Noto Sans", "Open Sans", "Tahoma", "Verdana", "Arial", "Liberation Sans",
        "DejaVu Sans", "Helvetica", "Nimbus Sans", "FreeSans", "Microsoft Sans Serif",
    };
    QStringList found;
    for (const char* preferred : PREFERRED) {
        const QString name = QString::fromLatin1(preferred);
        for (const QString& family : installed_families) {
            if (family.compare(name, Qt::CaseInsensitive) == 0 && !found.contains(family)) {
                found << family;
                break;
            }
        }
    }
    return found;
}

} // namespace taviro
