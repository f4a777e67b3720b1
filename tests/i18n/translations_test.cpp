#include "test_support.h"

#include "i18n/languages.h"
#include "i18n/translations.h"

#include <QTest>

using namespace taviro;

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { set_current_language(QStringLiteral("en")); }

    void catalogue_is_complete_in_every_language()
    {
        QCOMPARE(translation_keys().size(), 119);
        QCOMPARE(TRANSLATIONS().size(), 8);
        for (const Language& l : LANGUAGES())
            QCOMPARE(TRANSLATIONS().value(l.code).size(), 119);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("es overlay") << "es" << "load_all" << "Cargar todo";
        QTest::newRow("it has no overlay: English") << "it" << "load_all" << "Load All";
        QTest::newRow("no overlay anywhere") << "ja" << "exe_not_found" << "Taviro.exe not found";
        QTest::newRow("unknown key is itself") << "ru" << "no_such_key" << "no_such_key";
        QTest::newRow("unknown language falls back to English") << "xx" << "tab_tournament" << "Tournament";
        QTest::newRow("pt-BR differs from pt") << "pt-BR" << "save" << "Salvar";
        QTest::newRow("pt") << "pt" << "save" << "Guardar";
        QTest::newRow("spaces are part of the text") << "en" << "team1" << "  Team 1 (P1, P3, P5, P7)  ";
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
        QCOMPARE(t("bracket_drawn", {{"n", "5"}, {"size", "8"}}), QString("Seeded bracket: 5 players (field size 8)."));
        QCOMPARE(t("participants_n", {{"n", "12"}}), QString("12 Participants"));
        // A missing value leaves the whole text unfilled.
        QCOMPARE(t("round_match", {{"r", "2"}}), QString::fromUtf8("Round {r}  \u2013  Match {m}"));
        QVERIFY(!fill_placeholders("a { b", {{"b", "x"}}).has_value());
        QVERIFY(!fill_placeholders("a } b", {{"b", "x"}}).has_value());
        QCOMPARE(fill_placeholders("{{n}} {n}", {{"n", "7"}}).value(), QString("{n} 7"));
        QCOMPARE(t("key_without_text", {{"n", "1"}}), QString("key_without_text"));
    }

    void system_language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("pt_BR") << "pt_BR" << "pt-BR";
        QTest::newRow("pt_PT") << "pt_PT" << "pt";
        QTest::newRow("de_DE") << "de_DE" << "en";
        QTest::newRow("empty") << "" << "en";
        QTest::newRow("es_MX") << "es_MX" << "es";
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
        QCOMPARE(lang_display("en"), QString::fromUtf8("\U0001F1FA\U0001F1F8  English  [US]"));
        QCOMPARE(lang_flag_badge("pt-BR"), QString::fromUtf8("\U0001F1E7\U0001F1F7 [BR]"));
        QCOMPARE(language_for_combo_text(lang_display("pt")), QString("pt"));
        QCOMPARE(language_for_combo_text(lang_display("pt-BR")), QString("pt-BR"));
        QCOMPARE(language_for_combo_text("Klingon [KL]"), QString());
    }
};

TAVIRO_TEST(TranslationsTest)
#include "translations_test.moc"
