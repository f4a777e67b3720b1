/*
 * Checks the network and netplay guide texts: which one is picked for a kind and a language, and
 * whether its plain-text layout, facts and steps are intact. The helpers split a guide at its
 * newlines; headings() finds the underlined headings, section() uses them to cut out the lines
 * beneath one, and lines_starting() and step_numbers() filter what remains. A test with a _data
 * twin runs once for each row and fetches the row's columns by name. The current language is
 * shared state, so cleanup() sets it back to English after each run.
 */
#include "test_support.h"

#include "i18n/languages.h"
#include "i18n/netplay_guides.h"
#include "i18n/translations.h"

#include <QRegularExpression>
#include <QTest>

using namespace taviro;

namespace {

// The text is kept as written, without trimming, because section() and the section order test
// compare it for equality. The rule of a heading sits at line + 1 and its body starts at line + 2.
struct Heading {
    QString text;
    QChar rule; // '=' or '-'
    int line;   // index of the heading line
};

// A rule is a single kind of mark from end to end: "---" and "=" are rules, while "=-=", an empty
// line or a rule followed by a space is not.
bool is_rule(const QString& line)
{
    static const QRegularExpression rule(QStringLiteral("^(=+|-+)$"));
    return rule.match(line).hasMatch();
}

// Every underlined heading of a guide, checking on the way that each rule is
// exactly as long as its heading and that each heading but the title starts a
// new paragraph.
QList<Heading> headings(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<Heading> found;
    for (int i = 0; i < lines.size(); ++i) {
        if (!is_rule(lines[i]))
            continue;
        // A rule on the first line has nothing above it. It gets an empty heading, which the next
        // check turns down, instead of an index of -1.
        const QString& heading = i > 0 ? lines[i - 1] : QString();
        // Lengths are counted in UTF-16 units, so a heading of 12 units needs 12 marks. A heading
        // turned down here or by the blank line check is left out with just a warning; tests that
        // compare the number of rule lines with the number of headings turn that into a failure.
        if (heading.trimmed().isEmpty() || heading.size() != lines[i].size())
            qWarning("rule on line %d does not match the line above (%s)", i + 1, qPrintable(heading));
        else if (i >= 2 && !lines[i - 2].isEmpty())
            qWarning("heading '%s' is not preceded by a blank line", qPrintable(heading));
        else
            found.append({heading, lines[i][0], i - 1});
    }
    return found;
}

// The lines of a section, from below its rule up to the next heading.
QStringList section(const QString& text, const QString& heading)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto all = headings(text);
    for (qsizetype h = 0; h < all.size(); ++h) {
        // The whole heading must match, case included. If two headings had the same text, the
        // first would be used.
        if (all[h].text != heading)
            continue;
        // The last section has no heading after it and runs to the end of the text.
        const int end = h + 1 < all.size() ? all[h + 1].line : int(lines.size());
        return lines.mid(all[h].line + 2, end - all[h].line - 2);
    }
    // A missing heading looks the same as an empty section. The callers expect certain lines or
    // counts in the result, so they fail on it.
    return {};
}

// The pattern is tied to the start of a line only by its own "^"; without one it would match
// anywhere in the line. Callers add "$" when nothing may follow.
QStringList lines_starting(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression re(pattern);
    QStringList out;
    for (const QString& l : lines)
        if (re.match(l).hasMatch())
            out.append(l);
    return out;
}

// The numbers of the numbered steps among `lines`, in order.
QList<int> step_numbers(const QStringList& lines)
{
    // Indented steps count too, but the dot must be followed by a space, so "7500." at the end of
    // a line or a version like "1.2" is not taken for a step.
    static const QRegularExpression step(QStringLiteral("^\\s*(\\d+)\\. "));
    QList<int> numbers;
    for (const QString& l : lines)
        if (auto m = step.match(l); m.hasMatch())
            numbers.append(m.captured(1).toInt());
    return numbers;
}

// The expected result for step_numbers(): one_to(4) is 1, 2, 3, 4. Comparing whole lists catches a
// skipped, repeated or swapped step, which a comparison of counts would miss.
QList<int> one_to(int n)
{
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out.append(i);
    return out;
}

// Each of these is one UTF-16 unit, so a heading with a dash in it still needs just one rule mark
// for that dash.
const QString EM_DASH = QString(QChar(0x2014));
const QString BULLET = QString(QChar(0x2022));
const QString ARROW = QString(QChar(0x2192));

} // namespace

class NetplayGuidesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { set_current_language(QStringLiteral("en")); }

    void guide_text_picks_the_guide_in_the_current_language_data()
    {
        QTest::addColumn<QString>("language");
        for (const Language& l : LANGUAGES())
            QTest::newRow(qPrintable(l.code)) << l.code;
    }
    void guide_text_picks_the_guide_in_the_current_language()
    {
        QFETCH(QString, language);
        set_current_language(language);
        const QString network = NETWORK_GUIDE_TEXT().value(language);
        const QString netplay = TAVIRO_NETPLAY_GUIDE_TEXT().value(language);
        QVERIFY(!network.isEmpty());
        QVERIFY(!netplay.isEmpty());
        // If both guides had the same text, the comparisons below could not tell which one
        // guide_text() had picked.
        QVERIFY(network != netplay);
        QCOMPARE(guide_text(QStringLiteral("network")), network);
        // Every other kind is the in-engine guide.
        QCOMPARE(guide_text(QStringLiteral("taviro")), netplay);
        QCOMPARE(guide_text(QString()), netplay);
        // The kind is matched with its case: "Network" is not "network" and gets the in-engine
        // guide.
        QCOMPARE(guide_text(QStringLiteral("Network")), netplay);
        // A translation that merely repeats the English guide would pass the checks above, so it
        // is ruled out here.
        if (language != QLatin1String("en")) {
            QVERIFY(network != NETWORK_GUIDE_TEXT().value("en"));
            QVERIFY(netplay != TAVIRO_NETPLAY_GUIDE_TEXT().value("en"));
        }
    }

    void a_missing_or_empty_text_falls_back_to_english_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own text") << "es" << "hola";
        QTest::newRow("empty text") << "it" << "hello";
        QTest::newRow("no entry") << "ru" << "hello";
        QTest::newRow("unknown code") << "xx" << "hello";
    }
    void a_missing_or_empty_text_falls_back_to_english()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // Italian has an entry with no text and Russian has no entry at all. Both must end at
        // "hello", so testing for the key alone would not be enough.
        const QHash<QString, QString> texts{{"en", "hello"}, {"es", "hola"}, {"it", ""}};
        QCOMPARE(pick_guide_text(texts, language), expected);
    }

    void every_guide_has_an_underlined_title_and_its_facts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("facts");
        const QStringList sites{"https://www.zerotier.com/", "https://www.radmin-vpn.com/", "https://parsec.app/"};
        const QStringList cli{"Taviro.exe -ip", "Taviro.exe -setport 7500"};
        for (const Language& l : LANGUAGES()) {
            // The code is turned into bytes because the row names are built by joining it to a
            // plain C string.
            const QByteArray code = l.code.toUtf8();
            QTest::newRow("network " + code) << NETWORK_GUIDE_TEXT().value(l.code)
                                             << sites + QStringList{"7500", "Work In Progress"};
            // These are searched for as literal substrings, so every translation has to keep them
            // in this spelling, whatever script the rest of it uses.
            QStringList netplay{"Taviro.exe", "ZeroTier", "Radmin VPN", "Network", "Host", "Join", "7500", ARROW};
            // Just these four guides must hold the command lines; the others are not checked for
            // them.
            if (l.code == "en" || l.code == "es" || l.code == "it" || l.code == "pt-BR")
                netplay += cli;
            QTest::newRow("netplay " + code) << TAVIRO_NETPLAY_GUIDE_TEXT().value(l.code) << netplay;
        }
    }
    void every_guide_has_an_underlined_title_and_its_facts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, facts);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Guards the indexing of lines[0] and lines[1] below.
        QVERIFY(lines.size() > 3);
        QVERIFY(!lines[0].trimmed().isEmpty());
        // The title needs a "=" rule; headings() alone would accept a "-" rule there too.
        QVERIFY2(QRegularExpression("^=+$").match(lines[1]).hasMatch(), qPrintable(lines[1]));
        QCOMPARE(lines[1].size(), lines[0].size());
        // Every rule line underlines a heading of its own length.
        QCOMPARE(lines_starting(lines, "^(=+|-+)$").size(), headings(text).size());
        for (const QString& fact : facts)
            QVERIFY2(text.contains(fact), qPrintable(fact));
        // Arrows are written with the ARROW character, so the two-character ASCII form must not
        // appear in either guide.
        QVERIFY(!text.contains(QLatin1String("->")));
    }

    // A guide names the configurator's controls by the texts they show in the
    // guide's language: every quoted name is such a text, the English name of
    // a control whose text differs does not appear, and the network guide
    // names the disabled network toggle.
    void guides_quote_controls_by_their_own_text_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        for (const Language& l : LANGUAGES())
            for (const char* kind : {"network", "taviro"})
                QTest::newRow(qPrintable(l.code + u' ' + QString::fromLatin1(kind))) << l.code << QString::fromLatin1(kind);
    }
    void guides_quote_controls_by_their_own_text()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        const QStringList controls{"network", "network_guide", "taviro_netplay_guide"};
        const TextMap texts = TRANSLATIONS().value(language);
        const TextMap english = TRANSLATIONS().value("en");
        QStringList labels;
        for (const QString& key : controls)
            labels << texts.value(key);
        const QString text = (kind == "network" ? NETWORK_GUIDE_TEXT() : TAVIRO_NETPLAY_GUIDE_TEXT()).value(language);
        // Each quoting style has its own capture group, and a quoted name may not run over a line
        // end. The guides can use quotes for nothing but control names, as every match is looked
        // up among the labels.
        static const QRegularExpression quoted(QString::fromUtf8("\"([^\"\n]+)\"|«([^»\n]+)»|“([^”\n]+)”|「([^」\n]+)」|‘([^’\n]+)’"));
        int quotes = 0;
        for (auto it = quoted.globalMatch(text); it.hasNext(); ++quotes) {
            const auto m = it.next();
            QString name;
            // Groups before the one that matched are empty. For a name in 「」 groups 1 to 3 give
            // nothing and group 4 gives the name, which ends the loop.
            for (int group = 1; group <= m.lastCapturedIndex() && name.isEmpty(); ++group)
                name = m.captured(group);
            QVERIFY2(labels.contains(name), qPrintable(name));
        }
        // Controls whose translation equals the English text are skipped, since their name is then
        // expected in the guide.
        for (const QString& key : controls)
            if (texts.value(key) != english.value(key))
                QVERIFY2(!text.contains(english.value(key)), qPrintable(english.value(key)));
        if (kind == "network")
            QVERIFY2(text.contains(texts.value("network")), qPrintable(texts.value("network")));
        if (kind == "network" && (language == "en" || language == "es"))
            QVERIFY(quotes > 0); // the long guides point to the other guide's button
    }

    void english_guides_have_their_sections_in_order_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("network") << NETWORK_GUIDE_TEXT().value("en")
                                 << QStringList{"= NETWORK / NETPLAY GUIDE",
                                                "- IMPORTANT NOTICE",
                                                "= RECOMMENDED CONNECTION METHODS",
                                                "- 1. ZeroTier (Recommended for most users)",
                                                "- 2. Radmin VPN (Easiest on Windows)",
                                                "- 3. Parsec (Streaming / one strong host PC)",
                                                "= GENERAL TIPS",
                                                "= REMEMBER"};
        QStringList netplay{"= TAVIRO NETPLAY SETUP (IN-ENGINE)", "- BEFORE YOU START"};
        // The "#" stands in for the dash, so "2 # HOST" becomes "- STEP 2 — HOST" with the mark of
        // its rule in front.
        for (const char* step : {"1 # ESTABLISH THE NETWORK PATH", "2 # HOST", "3 # JOIN", "4 # PLAY"})
            netplay.append("- STEP " + QString::fromLatin1(step).replace('#', EM_DASH));
        netplay += QStringList{"- ROLLBACK (NIGHTLY)", "- COMMAND LINE HELPERS", "- TROUBLESHOOTING",
                               "- ABOUT THIS CONFIGURATOR"};
        QTest::newRow("in-engine") << TAVIRO_NETPLAY_GUIDE_TEXT().value("en") << netplay;
    }
    void english_guides_have_their_sections_in_order()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const Heading& h : headings(text))
            found.append(QString(h.rule) + QLatin1Char(' ') + h.text);
        // Comparing the lists checks the wording, the kind of rule and the order at once.
        QCOMPARE(found, expected);
        // No stray rule lines that headings() rejected.
        QCOMPARE(lines_starting(text.split('\n'), "^(=+|-+)$").size(), expected.size());
    }

    void english_network_guide_lists_methods_steps_and_tips()
    {
        const QString text = NETWORK_GUIDE_TEXT().value("en");
        const QList<std::pair<QString, int>> methods{{"1. ZeroTier (Recommended for most users)", 6},
                                                     {"2. Radmin VPN (Easiest on Windows)", 6},
                                                     {"3. Parsec (Streaming / one strong host PC)", 4}};
        for (const auto& [heading, steps] : methods) {
            // The body leaves out the heading itself; otherwise the "1." of "1. ZeroTier" would be
            // counted as a step.
            const QStringList body = section(text, heading);
            QVERIFY2(lines_starting(body, "^Website: https://").size() == 1, qPrintable(heading));
            // On a list, contains() compares whole lines, so this line must hold nothing else.
            QVERIFY(body.contains("What it does:"));
            QVERIFY(body.contains("How to use:"));
            QCOMPARE(step_numbers(body), one_to(steps));
            QCOMPARE(lines_starting(body, "^Pros: ").size(), 1);
            QCOMPARE(lines_starting(body, "^Cons: ").size(), 1);
        }
        const QStringList tips = section(text, "GENERAL TIPS");
        QCOMPARE(lines_starting(tips, "^" + BULLET + " \\S").size(), 6);
        QVERIFY(section(text, "REMEMBER").join('\n').contains("Network " + ARROW + " Host / Join"));
    }

    void english_netplay_guide_numbers_its_steps_and_names_the_options()
    {
        const QString text = TAVIRO_NETPLAY_GUIDE_TEXT().value("en");
        QCOMPARE(step_numbers(section(text, "STEP 2 " + EM_DASH + " HOST")), one_to(5));
        QCOMPARE(step_numbers(section(text, "STEP 3 " + EM_DASH + " JOIN")), one_to(4));
        QVERIFY(section(text, "STEP 3 " + EM_DASH + " JOIN").join('\n').contains("Network " + ARROW + " Join " + ARROW));
        const QStringList helpers = section(text, "COMMAND LINE HELPERS");
        QCOMPARE(lines_starting(helpers, "^Host: Taviro\\.exe -ip$").size(), 1);
        // The address can be any four groups of digits, and more text may follow it. The host and
        // port lines must end right after the command.
        QCOMPARE(lines_starting(helpers, "^Join: Taviro\\.exe -ip \\d+\\.\\d+\\.\\d+\\.\\d+\\b").size(), 1);
        QCOMPARE(lines_starting(helpers, "^Port: Taviro\\.exe -setport 7500$").size(), 1);
        const QString rollback = section(text, "ROLLBACK (NIGHTLY)").join('\n');
        QVERIFY(rollback.contains("save/config.ini") && rollback.contains("Netplay") && rollback.contains("RollbackNetcode"));
        QVERIFY(lines_starting(section(text, "BEFORE YOU START"), "^" + BULLET + " ").size() >= 5);
    }
};

// The test class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included
// below, after the class.
TAVIRO_TEST(NetplayGuidesTest)
#include "netplay_guides_test.moc"
