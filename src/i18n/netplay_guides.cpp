// The netplay guide texts.
#include "i18n/netplay_guides.h"

#include "i18n/translations.h"

namespace taviro {

const QHash<QString, QString>& NETWORK_GUIDE_TEXT()
{
    static const QHash<QString, QString> texts{{"en", "NETWORK / NETPLAY GUIDE\n======================="}};
    return texts;
}

const QHash<QString, QString>& TAVIRO_NETPLAY_GUIDE_TEXT()
{
    static const QHash<QString, QString> texts{
        {"en", "TAVIRO NETPLAY SETUP (IN-ENGINE)\n================================"}};
    return texts;
}

QString guide_text(const QString& kind)
{
    const auto& texts = kind == QLatin1String("network") ? NETWORK_GUIDE_TEXT() : TAVIRO_NETPLAY_GUIDE_TEXT();
    const QString text = texts.value(current_language());
    return text.isEmpty() ? texts.value(QStringLiteral("en")) : text;
}

} // namespace taviro
