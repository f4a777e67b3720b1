/*
 * Keeps the table of languages the program offers and answers questions about it by code, by
 * system locale or by the text of a list entry. The lookups by code share one search, and an
 * unknown code gives an empty text instead of an error. The locale prefixes are a list of their
 * own, so a new language needs an entry there as well as in the table to be detected.
 */
#include "languages.h"

#include "common/platform.h"

namespace taviro {

const std::vector<Language>& LANGUAGES()
{
    static const std::vector<Language> languages = {
        {QStringLiteral("en"), QStringLiteral("English"), QString::fromUtf8("\U0001F1FA\U0001F1F8"), QStringLiteral("US")},
        {QStringLiteral("es"), QString::fromUtf8("español"), QString::fromUtf8("\U0001F1EA\U0001F1F8"), QStringLiteral("ES")},
        {QStringLiteral("it"), QStringLiteral("Italian"), QString::fromUtf8("\U0001F1EE\U0001F1F9"), QStringLiteral("IT")},
        {QStringLiteral("pt-BR"), QStringLiteral("Brazilian"), QString::fromUtf8("\U0001F1E7\U0001F1F7"), QStringLiteral("BR")},
        {QStringLiteral("pt"), QStringLiteral("Portuguese"), QString::fromUtf8("\U0001F1F5\U0001F1F9"), QStringLiteral("PT")},
        {QStringLiteral("ja"), QStringLiteral("Japanese"), QString::fromUtf8("\U0001F1EF\U0001F1F5"), QStringLiteral("JP")},
        {QStringLiteral("ko"), QStringLiteral("Korean"), QString::fromUtf8("\U0001F1F0\U0001F1F7"), QStringLiteral("KR")},
        {QStringLiteral("ru"), QStringLiteral("Russian"), QString::fromUtf8("\U0001F1F7\U0001F1FA"), QStringLiteral("RU")},
    };
    return languages;
}

// The match is exact, including case: "pt-BR" is found, "pt-br" is not. The pointer stays valid
// because the table is never changed.
static const Language* find_language(const QString& code)
{
    for (const Language& l : LANGUAGES())
        if (l.code == code)
            return &l;
    return nullptr;
}

bool is_language_code(const QString& code)
{
    return find_language(code) != nullptr;
}

QString lang_flag(const QString& code)
{
    // Windows draws no flag: its emoji font shows a flag's two letters, which
    // the texts below already hold in brackets.
    const Language* l = find_language(code);
    return l && !platform::WINDOWS ? l->flag : QString();
}

QString lang_display(const QString& code)
{
    const Language* l = find_language(code);
    if (!l)
        return {};
    return l->name + QStringLiteral("  [") + l->short_code + QLatin1Char(']');
}

QString lang_badge(const QString& code)
{
    const Language* l = find_language(code);
    if (!l)
        return {};
    return QLatin1Char('[') + l->short_code + QLatin1Char(']');
}

QString detect_system_language(const QString& locale_name)
{
    // Brings locale spellings to one form: "pt_BR" becomes "pt-br".
    const QString name = QString(locale_name).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
    // The first match wins, so "pt-br" has to stand before "pt", which would otherwise take
    // Brazilian locales too.
    static const std::pair<const char*, const char*> prefixes[] = {
        {"es", "es"}, {"it", "it"}, {"pt-br", "pt-BR"}, {"pt", "pt"},
        {"ja", "ja"}, {"ko", "ko"}, {"ru", "ru"}, {"en", "en"},
    };
    for (const auto& [prefix, code] : prefixes)
        if (name.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(code);
    return QStringLiteral("en");
}

QString language_for_combo_text(const QString& text)
{
    // Reads back what lang_display writes: "Brazilian  [BR]" gives "pt-BR". The bracketed code is
    // enough by itself, which matters where no flag is shown.
    for (const Language& l : LANGUAGES())
        if (text.startsWith(l.flag) || text.contains(QLatin1Char('[') + l.short_code + QLatin1Char(']')))
            return l.code;
    return {};
}

} // namespace taviro
