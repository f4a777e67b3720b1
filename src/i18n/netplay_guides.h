#pragma once
// The two netplay guides shown from the Quick Versus page: how to connect two
// PCs (the network guide) and how to host and join inside the engine. They are
// fixed texts in every interface language, kept apart from the translation
// catalogue because each is a whole document.

#include <QHash>
#include <QString>

namespace taviro {

// Language code -> guide text. English holds the full texts; the other
// languages shorter ones with the same facts.
const QHash<QString, QString>& NETWORK_GUIDE_TEXT();
const QHash<QString, QString>& TAVIRO_NETPLAY_GUIDE_TEXT();

// The text of `texts` for `language`, or the English one when that language
// has no text or an empty one.
QString pick_guide_text(const QHash<QString, QString>& texts, const QString& language);

// The guide of `kind` in the current language: "network" selects the network
// guide, any other kind the in-engine netplay guide. Falls back to English
// when the language has no text or an empty one.
QString guide_text(const QString& kind);

} // namespace taviro
