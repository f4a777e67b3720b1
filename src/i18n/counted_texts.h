#pragma once
// Counted texts: a text about a number of things takes the form the current
// language uses for that number (CLDR plural rules for whole numbers).

#include "translations.h"

namespace taviro {

// The text of a counted key for the whole number `n` in the current language,
// with {n} filled by `n` and the other placeholders by `values`. The key
// itself holds the "other" form; the forms a language tells apart besides it
// are the keys "key#one", "key#few" and "key#many".
QString tn(const QString& key, long long n, NamedValues values = {});

using NamedValue = std::pair<QString, QString>;
// Fills named placeholders from the values in [first, last); nothing when one
// cannot be filled.
std::optional<QString> fill_placeholders(const QString& text, const NamedValue* first, const NamedValue* last);

// The CLDR plural category of the whole number `n` in `language`: "one",
// "few", "many" or "other".
QString plural_category(const QString& language, long long n);
// The categories `language` uses for numbers, "other" last.
QStringList plural_categories(const QString& language);

} // namespace taviro
