/*
 * Builds one complete text map per language and answers lookups from it. The English list comes
 * first and each overlay is laid over a copy of it, so a key missing from an overlay still has its
 * English text. The lookups read a process-wide current language, and the variant with values
 * passes the text found through the placeholder filler.
 */
#include "translations.h"

#include "counted_texts.h"
#include "translation_tables.h"

namespace taviro {

namespace {

QString g_current_language = QStringLiteral("en");

QHash<QString, TextMap> build_catalogue()
{
    QHash<QString, TextMap> catalogue;
    TextMap english;
    for (const auto& [key, text] : english_texts())
        english.insert(QString::fromUtf8(key), QString::fromUtf8(text));
    catalogue.insert(QStringLiteral("en"), english);
    for (const Overlay& overlay : language_overlays()) {
        // Starting from the English map gives every language the full key set; the overlay then
        // replaces the texts it has.
        TextMap map = english;
        for (const auto& [key, text] : overlay.texts)
            map.insert(QString::fromUtf8(key), QString::fromUtf8(text));
        catalogue.insert(QString::fromUtf8(overlay.language), map);
    }
    return catalogue;
}

} // namespace

const QHash<QString, TextMap>& TRANSLATIONS()
{
    static const QHash<QString, TextMap> catalogue = build_catalogue();
    return catalogue;
}

const QStringList& translation_keys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const auto& entry : english_texts())
            k << QString::fromUtf8(entry.first);
        return k;
    }();
    return keys;
}

QStringList texts_in_every_language(const QString& key)
{
    const auto& catalogue = TRANSLATIONS();
    QStringList texts;
    // Taken first because a QHash has no dependable order; the loop meets English again and skips
    // it as a duplicate.
    const QString english = catalogue.value(QStringLiteral("en")).value(key);
    if (!english.isEmpty())
        texts << english;
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
        const QString text = it.value().value(key);
        if (!text.isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts;
}

QString current_language()
{
    return g_current_language;
}

void set_current_language(const QString& code)
{
    g_current_language = code;
}

QString t(const QString& key)
{
    const auto& catalogue = TRANSLATIONS();
    auto lang = catalogue.constFind(g_current_language);
    // An unknown language code reads the English map, so the iterator is valid when it is
    // dereferenced below.
    if (lang == catalogue.constEnd())
        lang = catalogue.constFind(QStringLiteral("en"));
    const QString text = lang->value(key);
    if (!text.isEmpty())
        return text;
    const QString english = catalogue.value(QStringLiteral("en")).value(key);
    return english.isEmpty() ? key : english;
}

// Copies the text once from left to right. With n = 3, "{n} of {{x}}" gives "3 of {x}": a doubled
// brace stands for a single one. Inserted values are not scanned again, so braces inside them stay
// as they are.
std::optional<QString> fill_placeholders(const QString& text, const NamedValue* first, const NamedValue* last)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            if (i + 1 < text.size() && text[i + 1] == u'{') {
                out += u'{';
                ++i;
                continue;
            }
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close < 0)
                return std::nullopt;
            const QString name = text.mid(i + 1, close - i - 1);
            bool found = false;
            for (const NamedValue* value = first; value != last; ++value) {
                if (value->first == name) {
                    out += value->second;
                    found = true;
                    break;
                }
            }
            if (!found)
                return std::nullopt;
            // Continues after the closing brace, which would otherwise count as unmatched.
            i = close;
        } else if (c == u'}') {
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                out += u'}';
                ++i;
                continue;
            }
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<QString> fill_placeholders(const QString& text, NamedValues values)
{
    return fill_placeholders(text, values.begin(), values.end());
}

QString t(const QString& key, NamedValues values)
{
    const QString text = t(key);
    if (values.size() == 0)
        return text;
    // All or nothing: one placeholder that fails leaves the whole text unfilled.
    return fill_placeholders(text, values).value_or(text);
}

} // namespace taviro
