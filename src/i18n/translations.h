#pragma once
// Translation lookup: every language-dependent text is found by key in the
// current language, falling back to English and then to the key itself.

#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace taviro {

using TextMap = QHash<QString, QString>;

// Language code -> complete key -> text map. Built once on first use.
const QHash<QString, TextMap>& TRANSLATIONS();
// Every key of the catalogue, in catalogue order.
const QStringList& translation_keys();
// The distinct texts of `key` over all languages, English first. Texts that a
// program puts into a field and later reads back (the default music entry)
// are recognised in every language, whatever the language is now.
QStringList texts_in_every_language(const QString& key);

// The process-wide current language; always one of the eight codes.
QString current_language();
void set_current_language(const QString& code);

using NamedValues = std::initializer_list<std::pair<QString, QString>>;

// The text of `key` in the current language.
QString t(const QString& key);
// The same with its named placeholders ({n}, {size}, ...) filled. A text whose
// placeholders cannot all be filled (a missing value, an unmatched brace) is
// returned unfilled.
QString t(const QString& key, NamedValues values);

// Fills named placeholders in `text`; nothing when one cannot be filled.
std::optional<QString> fill_placeholders(const QString& text, NamedValues values);

} // namespace taviro
