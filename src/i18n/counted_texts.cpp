/*
 * Chooses the wording of a text that counts things. tn turns the number into a plural category,
 * looks up the form of the key for that category and fills in the number and the caller's values.
 * The rules and the category lists are separate functions, so a change for one language has to be
 * made in both.
 */
#include "counted_texts.h"

#include <vector>

namespace taviro {

QString plural_category(const QString& language, long long n)
{
    const long long i = n < 0 ? -n : n;
    if (language == u"ja" || language == u"ko")
        return QStringLiteral("other");
    if (language == u"ru") {
        const long long last = i % 10, last_two = i % 100;
        // 21 gives "one" but 11 does not; 22 gives "few", while 12 to 14 fall through to "many".
        if (last == 1 && last_two != 11)
            return QStringLiteral("one");
        if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14))
            return QStringLiteral("few");
        return QStringLiteral("many");
    }
    // Brazilian Portuguese counts 0 with 1; the other languages 1 alone.
    if (language == u"pt-BR")
        return i <= 1 ? QStringLiteral("one") : QStringLiteral("other");
    return i == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QStringList plural_categories(const QString& language)
{
    if (language == u"ja" || language == u"ko")
        return {QStringLiteral("other")};
    if (language == u"ru")
        return {QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many"), QStringLiteral("other")};
    return {QStringLiteral("one"), QStringLiteral("other")};
}

QString tn(const QString& key, long long n, NamedValues values)
{
    const auto& catalogue = TRANSLATIONS();
    const QString language = catalogue.contains(current_language()) ? current_language() : QStringLiteral("en");
    const QString category = plural_category(language, n);
    QString text;
    // "other" has no suffixed key, so it goes straight to t(key), as does a form the catalogue
    // lacks.
    if (category != u"other")
        text = catalogue.value(language).value(key + u'#' + category);
    if (text.isEmpty())
        text = t(key);
    std::vector<NamedValue> all{{QStringLiteral("n"), QString::number(n)}};
    all.insert(all.end(), values.begin(), values.end());
    return fill_placeholders(text, all.data(), all.data() + all.size()).value_or(text);
}

} // namespace taviro
