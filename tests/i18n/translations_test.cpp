/*
 * Checks the translation catalogue twice over: the raw tables, for missing, stray or malformed
 * texts, and the functions that read them, for lookup, plural forms, placeholders and language
 * detection. The table checks read english_texts() and language_overlays() directly, because a
 * lookup would hide a gap behind its English fallback. Counted texts are stored as a plain key
 * plus "key#category" entries and have their own checks. Tests of t() and tn() depend on the
 * current language, which is shared state that cleanup() sets back to English.
 */
#include "test_support.h"

#include "common/platform.h"
#include "i18n/languages.h"
#include "i18n/translation_tables.h"
#include "i18n/counted_texts.h"
#include "i18n/translations.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace taviro;

namespace {

// Texts that read the same as the English ones on purpose: names, symbols and
// the genre's own words, as "language/key".
const QSet<QString> SAME_AS_ENGLISH = {
    "es/cpu", "it/cpu", "pt-BR/cpu", "pt/cpu", "ja/cpu", "ko/cpu", "ru/cpu",
    // The page of the engine's config file is named after the file.
    "es/tab_config", "it/tab_config", "pt-BR/tab_config", "pt/tab_config", "ja/tab_config", "ko/tab_config", "ru/tab_config",
    "es/lifebar", "it/lifebar", "pt-BR/lifebar", "pt/lifebar", "ru/lifebar",
    "es/tab_screenpacks", "it/tab_screenpacks", "pt-BR/tab_screenpacks", "pt/tab_screenpacks",
    "es/screenpack", "it/screenpack", "pt-BR/screenpack", "pt/screenpack",
    "es/bye", "it/bye", "pt-BR/bye", "pt/bye",
    "pt-BR/rounds",
    "es/color", "es/error", "es/filter_audio", "it/filter_audio",
    "it/ok", "pt-BR/ok", "pt/ok", "ja/ok", "it/box_ok", "pt-BR/box_ok", "pt/box_ok", "ja/box_ok",
    "es/box_no", "it/box_no", "es/value_no", "it/value_no",
    // The palette box's "auto" and the engine's Tag mode keep their names.
    "es/color_auto", "it/color_auto", "pt-BR/color_auto", "pt/color_auto",
    "it/team_mode_tag", "pt-BR/team_mode_tag", "pt/team_mode_tag",
};

// Sorted, so a translation may reorder its placeholders, but repeats are kept, so using one twice
// or dropping one is noticed. "{size}: {n}" and "{n} of {size}" both give {n}, {size}.
QStringList placeholders_of(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[^{}]*\\}"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The forms of a counted key besides its "other" form are "key#category".
bool is_plural_form(const QString& key)
{
    // For example, "participants_n#one" is a counted form, and the bare "participants_n" holds the
    // "other" form.
    return key.contains(u'#');
}

// The keys that have counted forms in any table, from the English one.
QStringList plural_keys()
{
    QStringList keys;
    // The part before "#" is the base key, and it is added once however many forms it has: "a#one"
    // and "a#few" give just "a".
    for (const QString& key : translation_keys())
        if (is_plural_form(key) && !keys.contains(key.section(u'#', 0, 0)))
            keys << key.section(u'#', 0, 0);
    return keys;
}

// The table a language's texts are written in: the English catalogue or its overlay.
QHash<QString, QString> own_table(const QString& language)
{
    // Read from the source tables and not from TRANSLATIONS(), so a key the language lacks stays
    // absent here. An unknown language gives an empty table.
    QHash<QString, QString> table;
    if (language == u"en") {
        for (const auto& [key, text] : english_texts())
            table.insert(QString::fromUtf8(key), QString::fromUtf8(text));
        return table;
    }
    for (const Overlay& overlay : language_overlays())
        if (QString::fromUtf8(overlay.language) == language)
            for (const auto& [key, text] : overlay.texts)
                table.insert(QString::fromUtf8(key), QString::fromUtf8(text));
    return table;
}

// Keeps just the spaces at both ends, with "|" between them: "  Team 1 " becomes "  | ". Two texts
// can then be compared by their padding alone, including the kind of space used.
QString edge_spaces(const QString& text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    qsizetype trail = 0;
    // The bound keeps a text made only of spaces from being counted at both ends: for two spaces
    // lead is 2 and trail stays 0.
    while (trail < text.size() - lead && text[text.size() - 1 - trail].isSpace())
        ++trail;
    return text.left(lead) + QLatin1Char('|') + text.right(trail);
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { set_current_language(QStringLiteral("en")); }

    void catalogue_is_complete_in_every_language()
    {
        // Eight languages are English plus the seven overlays counted below; adding a language
        // means changing both numbers.
        QCOMPARE(TRANSLATIONS().size(), 8);
        // A set drops repeats, so the sizes agree only if no key is listed twice.
        QCOMPARE(QSet<QString>(translation_keys().cbegin(), translation_keys().cend()).size(), translation_keys().size());
        for (const Language& l : LANGUAGES())
            for (const QString& key : translation_keys())
                QVERIFY2(TRANSLATIONS().value(l.code).contains(key), qPrintable(l.code + u'/' + key));
        QCOMPARE(static_cast<int>(language_overlays().size()), 7);
    }

    // Every key is written out in every language (never a silent English
    // fallback), keeps the English placeholders and edge spaces, and differs
    // from the English text unless listed above.
    void every_key_in_every_language_data()
    {
        QTest::addColumn<QString>("language");
        for (const Overlay& overlay : language_overlays())
            QTest::newRow(overlay.language) << QString::fromUtf8(overlay.language);
    }
    void every_key_in_every_language()
    {
        QFETCH(QString, language);
        const Overlay* overlay = nullptr;
        for (const Overlay& o : language_overlays())
            if (QString::fromUtf8(o.language) == language)
                overlay = &o;
        // The loop below reads through this pointer, so the test stops here if no overlay matches.
        QVERIFY(overlay);
        QHash<QString, QString> texts;
        for (const auto& [key, text] : overlay->texts) {
            // The hash would silently keep just the last of two equal keys, so a repeat is caught
            // before it is inserted.
            QVERIFY2(!texts.contains(QString::fromUtf8(key)), key);
            // Counted forms differ per language; their own test checks them.
            if (!is_plural_form(QString::fromUtf8(key)))
                texts.insert(QString::fromUtf8(key), QString::fromUtf8(text));
        }
        // Problems are gathered and reported together at the end, so one run shows everything
        // wrong with a language.
        QStringList problems;
        for (const auto& [key_utf8, english_utf8] : english_texts()) {
            const QString key = QString::fromUtf8(key_utf8);
            const QString english = QString::fromUtf8(english_utf8);
            // The English forms are no model for other languages: Russian needs "few" and "many",
            // which English does not tell apart.
            if (is_plural_form(key))
                continue;
            if (!texts.contains(key)) {
                problems << key + QStringLiteral(": missing");
                continue;
            }
            // take() also removes the key, so whatever is still in texts after the loop has no
            // English counterpart.
            const QString text = texts.take(key);
            if (text.trimmed().isEmpty())
                problems << key + QStringLiteral(": empty");
            if (placeholders_of(text) != placeholders_of(english))
                problems << key + QStringLiteral(": placeholders ") + placeholders_of(text).join(u',');
            if (edge_spaces(text) != edge_spaces(english))
                problems << key + QStringLiteral(": spaces at the ends differ");
            // The list is checked in both directions. An unlisted text equal to the English one is
            // reported, and so is a listed text that has since been translated, which keeps the
            // list from going stale.
            const bool listed = SAME_AS_ENGLISH.contains(language + u'/' + key);
            if (text == english && !listed)
                problems << key + QStringLiteral(": same as English");
            if (text != english && listed)
                problems << key + QStringLiteral(": listed as the English text but differs");
        }
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            problems << it.key() + QStringLiteral(": not an English key");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // A counted key holds, in each language's own table, exactly the forms the
    // language's plural rules tell apart, each with the English placeholders.
    void plural_keys_have_every_form_data()
    {
        QTest::addColumn<QString>("language");
        for (const Language& l : LANGUAGES())
            QTest::newRow(qPrintable(l.code)) << l.code;
    }
    void plural_keys_have_every_form()
    {
        QFETCH(QString, language);
        // Without any counted keys the loop below would pass without checking anything.
        QVERIFY(!plural_keys().isEmpty());
        const QHash<QString, QString> table = own_table(language);
        const QHash<QString, QString> english = own_table(QStringLiteral("en"));
        QStringList problems;
        for (const QString& key : plural_keys()) {
            const QStringList needed = plural_categories(language);
            for (const QString& category : needed) {
                // The "other" form lives under the bare key, so for "participants_n" the category
                // "few" is looked up as "participants_n#few" and "other" as "participants_n".
                const QString form = category == u"other" ? key : key + u'#' + category;
                // value() gives an empty string for an absent key, so one test covers both a
                // missing and a blank form.
                if (table.value(form).trimmed().isEmpty())
                    problems << form + QStringLiteral(": missing");
                else if (placeholders_of(table.value(form)) != placeholders_of(english.value(key)))
                    problems << form + QStringLiteral(": placeholders differ");
            }
            for (auto it = table.cbegin(); it != table.cend(); ++it)
                if (it.key().startsWith(key + u'#') && !needed.contains(it.key().section(u'#', 1)))
                    problems << it.key() + QStringLiteral(": a form the language does not use");
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void plural_category_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("categories");
        // In Russian the last digit decides, except that 11 to 14 are always "many": 21 is "one"
        // and 22 is "few", but 11, 12, 111 and 112 are "many". The numbers and categories are
        // matched by position.
        QTest::newRow("ru") << "ru" << QList<int>{0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112}
                            << QStringList{"many", "one", "few", "few", "many", "many", "many", "many", "one", "few", "many", "one", "many", "many"};
        QTest::newRow("en") << "en" << QList<int>{0, 1, 2, 21} << QStringList{"other", "one", "other", "other"};
        QTest::newRow("es") << "es" << QList<int>{0, 1, 2} << QStringList{"other", "one", "other"};
        // Brazilian Portuguese puts 0 with the singular, unlike the "pt" row below, so the two
        // codes cannot share one rule.
        QTest::newRow("pt-BR counts 0 with 1") << "pt-BR" << QList<int>{0, 1, 2} << QStringList{"one", "one", "other"};
        QTest::newRow("pt") << "pt" << QList<int>{0, 1, 2} << QStringList{"other", "one", "other"};
        QTest::newRow("ja") << "ja" << QList<int>{0, 1, 2, 21} << QStringList{"other", "other", "other", "other"};
        QTest::newRow("ko") << "ko" << QList<int>{1, 5} << QStringList{"other", "other"};
    }
    void plural_category()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, categories);
        QStringList got;
        for (int n : numbers)
            got << taviro::plural_category(language, n);
        QCOMPARE(got, categories);
        // Ties the two functions together: a category chosen for a number but absent from
        // plural_categories() would never be required of the tables by
        // plural_keys_have_every_form().
        for (const QString& category : categories)
            QVERIFY(plural_categories(language).contains(category));
    }

    void counted_texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("texts");
        // The English text reads the same for each number, so choosing a form must not change it.
        QTest::newRow("en unchanged") << "en" << "screenpacks_added" << QList<int>{0, 1, 5} << QStringList{"Added: 0", "Added: 1", "Added: 5"};
        QTest::newRow("ru participants") << "ru" << "participants_n" << QList<int>{1, 2, 5, 21}
                                         << QStringList{"1 участник", "2 участника", "5 участников", "21 участник"};
        QTest::newRow("ru screenpacks") << "ru" << "screenpacks_added" << QList<int>{1, 3, 11}
                                        << QStringList{"Добавлен 1 скринпак", "Добавлено 3 скринпака", "Добавлено 11 скринпаков"};
        QTest::newRow("ja one form") << "ja" << "participants_n" << QList<int>{1, 2, 21} << QStringList{"1 人", "2 人", "21 人"};
        QTest::newRow("es") << "es" << "participants_n" << QList<int>{1, 8} << QStringList{"1 participante", "8 participantes"};
        QTest::newRow("pt-BR 0 is singular") << "pt-BR" << "screenpacks_added" << QList<int>{0, 2}
                                             << QStringList{"0 ScreenPack adicionado", "2 ScreenPacks adicionados"};
    }
    void counted_texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, texts);
        set_current_language(language);
        QStringList got;
        // Only the number is passed, so tn() has to fill the number's placeholder itself as well
        // as choose the form.
        for (int n : numbers)
            got << tn(key, n);
        QCOMPARE(got, texts);
    }

    void counted_text_with_other_values()
    {
        set_current_language(QStringLiteral("ru"));
        // The number picks the form and "count" is just a value to insert: 21 takes the singular
        // "строку", while 12 takes the "many" form "строк".
        QCOMPARE(tn("roster_delete_many", 21, {{"count", "21"}}), QString::fromUtf8("Удалить из ростера 21 строку?"));
        QCOMPARE(tn("roster_delete_many", 12, {{"count", "12"}}), QString::fromUtf8("Удалить из ростера 12 строк?"));
        QCOMPARE(tn("bracket_drawn", 3, {{"size", "4"}}), QString::fromUtf8("Сетка составлена: 3 участника, размер сетки — 4."));
        QCOMPARE(tn("bracket_drawn", 5, {{"size", "8"}}), QString::fromUtf8("Сетка составлена: 5 участников, размер сетки — 8."));
        // The form follows the number and not the other value: 21 is "one" although the 32 beside
        // it would be "few", so the text has "участник".
        QCOMPARE(tn("bracket_drawn", 21, {{"size", "32"}}), QString::fromUtf8("Сетка составлена: 21 участник, размер сетки — 32."));
        set_current_language(QStringLiteral("en"));
        QCOMPARE(tn("bracket_drawn", 5, {{"size", "8"}}), QString("Seeded bracket: 5 players (field size 8)."));
        set_current_language(QStringLiteral("ru"));
        // A key without counted forms reads as its plain text.
        QCOMPARE(tn("round_match", 3, {{"r", "1"}, {"m", "3"}}), QString::fromUtf8("Тур 1  \u2013  Бой 3"));
        // An unknown key comes back unchanged, as it does from t().
        QCOMPARE(tn("no_such_key", 2), QString("no_such_key"));
    }

    // Sentences whose order differs between languages are one text each.
    void whole_sentences_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // The name comes first in English and Japanese and last in Russian, so the sentence cannot
        // be put together from a fixed name and a translated ending.
        QTest::newRow("en as before") << "en" << QString::fromUtf8("Ryu \u2014 Wins");
        QTest::newRow("ja") << "ja" << QString::fromUtf8("Ryu の勝ち");
        QTest::newRow("ru") << "ru" << QString::fromUtf8("Победа: Ryu");
    }
    void whole_sentences()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        set_current_language(language);
        QCOMPARE(t("match_winner", {{"name", "Ryu"}}), expected);
    }

    // Overlay texts that stand as they were first given.
    void given_overlay_texts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("texts"); // es, it, pt-BR, pt, ja, ko, ru
        // The key also serves as the row name, so a failure shows which text has changed.
        const auto row = [](const char* key, QStringList texts) { QTest::newRow(key) << QString::fromUtf8(key) << texts; };
        row("tab_tournament", {"Torneo", "Torneo", "Torneio", "Torneio", "トーナメント", "토너먼트", "Турнир"});
        row("drawing", {"Sorteo", "Sorteggio", "Sorteio", "Sorteio", "組み合わせ", "대진표", "Жеребьёвка"});
        row("fight", {"¡Luchar!", "Combatti !", "Lutar !", "Lutar !", "ファイト！", "전투 !", "Бой !"});
        row("cpu", {"CPU", "CPU", "CPU", "CPU", "CPU", "CPU", "CPU"});
        row("spectator", {"Espectador (CPU vs CPU)", "Spettatore (CPU vs CPU)", "Espectador (CPU vs CPU)", "Espectador (CPU vs CPU)",
                          "観戦 (CPU vs CPU)", "관전 (CPU vs CPU)", "Зритель (CPU vs CPU)"});
        row("close", {"Cerrar", "Chiudi", "Fechar", "Fechar", "閉じる", "닫기", "Закрыть"});
        row("save", {"Guardar", "Salva", "Salvar", "Guardar", "保存", "저장", "Сохранить"});
        row("play", {"Jugar", "Gioca", "Jogar", "Jogar", "プレイ", "플레이", "Играть"});
        row("language", {"Idioma:", "Lingua:", "Idioma:", "Idioma:", "言語:", "언어:", "Язык:"});
        row("life", {"Vida", "Vita", "Vida", "Vida", "ライフ", "라이프", "Жизнь"});
        row("power", {"Poder", "Potenza", "Poder", "Poder", "パワー", "파워", "Энергия"});
        row("set_default", {"Predeterminado", "Predefinito", "Padrão", "Predefinido", "デフォルト", "기본값", "По умолчанию"});
        row("load", {"Cargar", "Carica", "Carregar", "Carregar", "読込", "불러오기", "Загрузить"});
        row("lifebar", {"LifeBar", "LifeBar", "LifeBar", "LifeBar", "ライフバー", "라이프바", "LifeBar"});
        row("click_to_enlarge", {"Clic para ampliar", "Clic per ingrandire", "Clique para ampliar", "Clique para ampliar", "クリックで拡大",
                                 "클릭하여 확대", "Нажмите для увеличения"});
    }
    void given_overlay_texts()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, texts);
        const QStringList codes{"es", "it", "pt-BR", "pt", "ja", "ko", "ru"};
        // The loop runs over the codes and reads texts[i] beside them, so each row must give seven
        // texts in the order of codes. The table is read directly, without changing the current
        // language.
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(TRANSLATIONS().value(codes[i]).value(key), texts[i]);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("es overlay") << "es" << "load_all" << "Cargar todo";
        QTest::newRow("it") << "it" << "load_all" << "Carica tutto";
        QTest::newRow("file name kept") << "ja" << "exe_not_found" << "Taviro.exe が見つかりません";
        QTest::newRow("unknown key is itself") << "ru" << "no_such_key" << "no_such_key";
        // The two fallbacks differ: an unknown language still gives the English text, while an
        // unknown key gives the key itself.
        QTest::newRow("unknown language falls back to English") << "xx" << "tab_tournament" << "Tournament";
        QTest::newRow("pt-BR differs from pt") << "pt-BR" << "save" << "Salvar";
        QTest::newRow("pt") << "pt" << "save" << "Guardar";
        QTest::newRow("spaces are part of the text") << "en" << "team1" << "  Team 1 (P1, P3, P5, P7)  ";
        // Called without values, t() returns the text as stored, placeholders included.
        QTest::newRow("braces stay without values") << "en" << "round_match" << QString::fromUtf8("Round {r}  \u2013  Match {m}");
    }
    void lookup()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        set_current_language(language);
        QCOMPARE(t(key), expected);
    }

    void placeholders()
    {
        // These calls expect English texts and set no language themselves; they rely on cleanup()
        // having restored it after the tests before.
        QCOMPARE(t("bracket_drawn", {{"n", "5"}, {"size", "8"}}), QString("Seeded bracket: 5 players (field size 8)."));
        QCOMPARE(t("participants_n", {{"n", "12"}}), QString("12 Participants"));
        // A missing value leaves the whole text unfilled.
        QCOMPARE(t("round_match", {{"r", "2"}}), QString::fromUtf8("Round {r}  \u2013  Match {m}"));
        // A single brace without its partner makes the text invalid, and the result is then empty
        // instead of a partly filled string.
        QVERIFY(!fill_placeholders("a { b", {{"b", "x"}}).has_value());
        QVERIFY(!fill_placeholders("a } b", {{"b", "x"}}).has_value());
        // Doubled braces stand for literal ones: "{{n}}" becomes "{n}" and is not filled again,
        // while the plain "{n}" becomes 7.
        QCOMPARE(fill_placeholders("{{n}} {n}", {{"n", "7"}}).value(), QString("{n} 7"));
        QCOMPARE(t("key_without_text", {{"n", "1"}}), QString("key_without_text"));
    }

    void system_language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        // Portuguese is the one language here whose region matters: pt_BR gives "pt-BR" and pt_PT
        // gives "pt". For es_MX, ru_RU and it_CH the region is dropped.
        QTest::newRow("pt_BR") << "pt_BR" << "pt-BR";
        QTest::newRow("pt_PT") << "pt_PT" << "pt";
        // A locale without a translation, an empty one and the "C" locale all end at English.
        QTest::newRow("de_DE") << "de_DE" << "en";
        QTest::newRow("empty") << "" << "en";
        QTest::newRow("es_MX") << "es_MX" << "es";
        // The locale is matched without regard to case.
        QTest::newRow("upper case") << "JA_JP" << "ja";
        QTest::newRow("ko") << "ko" << "ko";
        QTest::newRow("ru_RU") << "ru_RU" << "ru";
        QTest::newRow("it_CH") << "it_CH" << "it";
        QTest::newRow("C locale") << "C" << "en";
    }
    void system_language()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(detect_system_language(locale), code);
    }

    void language_texts()
    {
        // Windows draws a flag as its two letters, which the text holds already.
        const bool flags = !taviro::platform::WINDOWS;
        QCOMPARE(lang_display("en"), QString("English  [US]"));
        QCOMPARE(lang_badge("pt-BR"), QString("[BR]"));
        // The expected flag is the pair of regional indicator letters B and R, which other
        // platforms draw as one flag; on Windows the result must be empty.
        QCOMPARE(taviro::lang_flag("pt-BR"), QString::fromUtf8(flags ? "\U0001F1E7\U0001F1F7" : ""));
        QCOMPARE(taviro::lang_flag("xx"), QString());
        for (const Language& l : LANGUAGES())
            QCOMPARE(language_for_combo_text(lang_display(l.code)), l.code);
        QCOMPARE(language_for_combo_text(lang_display("pt")), QString("pt"));
        QCOMPARE(language_for_combo_text(lang_display("pt-BR")), QString("pt-BR"));
        // An unknown text gives an empty code and not English, so a caller can tell that nothing
        // matched.
        QCOMPARE(language_for_combo_text("Klingon [KL]"), QString());
    }
};

TAVIRO_TEST(TranslationsTest)
#include "translations_test.moc"
