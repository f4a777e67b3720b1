/*
 * Checks how the texts of a match setup become the engine's argument list, without starting an
 * engine. Most rows take the setup from two_players(), change a few fields and compare the whole
 * list from build_match_command(), so a wrong order or an extra option fails as surely as a wrong
 * value. TWO, defaults() and TAIL hold the parts that a row leaves unchanged. The remaining cases
 * cover the number and palette readers and the stage preview command.
 */
#include "test_support.h"

#include "i18n/languages.h"
#include "i18n/translations.h"
#include "versus/command_line.h"

#include <QTest>

using namespace taviro;

// Lets a MatchSetup be stored as a test column and fetched again. The macro has to stand outside
// any namespace and ahead of the first use.
Q_DECLARE_METATYPE(taviro::MatchSetup)

namespace {

// Page order P1, P3, P5, P7, P2, P4, P6, P8, with P1 = "Alpha" and P2 = "Beta".
MatchSetup two_players()
{
    MatchSetup setup;
    for (int player : {1, 3, 5, 7, 2, 4, 6, 8}) {
        SlotState slot;
        slot.player = player;
        slot.enabled = player <= 2;
        setup.slot_states.push_back(slot);
    }
    // The vector is in page order, so P2 is at index 4, not 1. slot_of() finds a slot by its
    // player number instead.
    setup.slot_states[0].character = QStringLiteral("Alpha");
    setup.slot_states[4].character = QStringLiteral("Beta");
    return setup;
}

// Returns a reference into the setup, so changes reach it directly. The number must be from 1 to
// 8: reaching the end of the function is undefined behaviour.
SlotState& slot_of(MatchSetup& setup, int player)
{
    for (SlotState& slot : setup.slot_states)
        if (slot.player == player)
            return slot;
    Q_UNREACHABLE();
}

// Stands for the character lookup. The match is exact, so " Delta " is found only if its blanks
// were removed before the call, and an unknown name comes back unchanged.
QString resolve(const QString& name)
{
    static const QHash<QString, QString> map{{"Alpha", "chars/a/a.def"}, {"Beta", "chars/b/b.def"},
                                             {"Gamma", "chars/g/g.def"}, {"Delta", "delta"}};
    return map.value(name, name);
}

// The options of a slot whose life and power were left alone. One life value fills both life and
// lifeMax.
QStringList defaults(int player)
{
    const QString p = QStringLiteral("-p%1").arg(player);
    return {p + ".life", "1000", p + ".lifeMax", "1000", p + ".power", "3000"};
}

// TAIL is time and rounds followed by the same words as FIXED. Rows whose time or rounds are
// dropped end in FIXED instead.
const QStringList TAIL = {"-time", "99", "-rounds", "2", "-width", "1280", "-height", "720", "-windowed"};
const QStringList FIXED = {"-width", "1280", "-height", "720", "-windowed"};
const QStringList TWO = {"-p1", "chars/a/a.def", "-p2", "chars/b/b.def"};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void match_command_data()
    {
        QTest::addColumn<MatchSetup>("setup");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("defaults") << two_players() << TWO + defaults(1) + defaults(2) + TAIL;

        {
            auto s = two_players();
            s.screenpack = "data/sp/system.def";
            QTest::newRow("screenpack first") << s << QStringList{"-r", "data/sp/system.def"} + TWO + defaults(1) + defaults(2) + TAIL;
        }
        {
            // Players by number, their options in page order.
            auto s = two_players();
            s.team_mode = "Simul";
            slot_of(s, 3) = SlotState{3, true, "Gamma", "500", "0", "auto", false};
            QTest::newRow("simul: players by number, options in slot order")
                << s << TWO + QStringList{"-p3", "chars/g/g.def", "-tmode1", "1", "-tmode2", "1"} + defaults(1)
                        + QStringList{"-p3.life", "500", "-p3.lifeMax", "500", "-p3.power", "0"} + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            s.team_mode = "Tag";
            // The slot stays enabled, but the placeholder text counts as no character. P1 and P4
            // remain, which is still enough for a match.
            slot_of(s, 2).character = "(select character)";
            slot_of(s, 4) = SlotState{4, true, " Delta ", "1000", "3000", "auto", false};
            QTest::newRow("tag is 3, placeholder slot skipped")
                << s << QStringList{"-p1", "chars/a/a.def", "-p4", "delta", "-tmode1", "3", "-tmode2", "3"} + defaults(1) + defaults(4) + TAIL;
        }
        {
            auto s = two_players();
            s.team_mode = "Turns";
            QTest::newRow("turns is 2") << s << TWO + QStringList{"-tmode1", "2", "-tmode2", "2"} + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            // Character, palette and CPU mark are all set, yet a disabled slot must add nothing to
            // the list.
            slot_of(s, 3) = SlotState{3, false, "Gamma", "1000", "3000", "5", true};
            QTest::newRow("filled optional slot switched off") << s << TWO + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            // The level is sent for CPU slots alone, and 12 passes as it is. " 09 " becomes
            // palette 9, while "AUTO" in capitals still means no palette option.
            s.difficulty = "12";
            slot_of(s, 1).cpu = true;
            slot_of(s, 1).color = " 09 ";
            slot_of(s, 2).cpu = true;
            slot_of(s, 2).color = "AUTO";
            QTest::newRow("cpu level unclamped, palette read as number")
                << s << TWO + QStringList{"-p1.ai", "12", "-p1.pal", "9"} + defaults(1) + QStringList{"-p2.ai", "12"} + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            // Readable but unusable numbers leave their options out, so P1 has none at all.
            // Unreadable text falls back instead: "abc" gives life 1000 and "x" gives power 3000.
            slot_of(s, 1).life = "0";
            slot_of(s, 1).power = "-100";
            slot_of(s, 2).life = "abc";
            slot_of(s, 2).power = "x";
            QTest::newRow("life 0 and negative power dropped, unreadable numbers fall back")
                << s << TWO + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            // Zero is dropped for life but sent for power. Life 2500.9 loses its fraction and
            // fills both life options with 2500.
            slot_of(s, 1).life = "-5";
            slot_of(s, 1).power = "0";
            slot_of(s, 2).life = "2500.9";
            QTest::newRow("negative life, power 0, fractional life truncated")
                << s << TWO + QStringList{"-p1.power", "0", "-p2.life", "2500", "-p2.lifeMax", "2500", "-p2.power", "3000"} + TAIL;
        }
        {
            auto s = two_players();
            // The keyword is lower case and compared with its case, so "Random" goes to the engine
            // like any typed stage.
            s.stage = "Random";
            QTest::newRow("capital Random is a stage") << s << TWO + QStringList{"-s", "Random"} + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            s.stage = " random ";
            QTest::newRow("random keyword gives no stage") << s << TWO + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            s.stage = "  stages/typed.def ";
            QTest::newRow("typed path trimmed") << s << TWO + QStringList{"-s", "stages/typed.def"} + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            // The text after the bar is the stage path; the title and the blanks around the bar
            // are left out.
            s.stage = "Temple  |  stages/temple.def";
            QTest::newRow("stage choice text") << s << TWO + QStringList{"-s", "stages/temple.def"} + defaults(1) + defaults(2) + TAIL;
        }
        {
            auto s = two_players();
            s.lifebars_on = s.music_on = s.sound_on = s.joy_on = false;
            QTest::newRow("toggles off, before time")
                << s << TWO + defaults(1) + defaults(2) + QStringList{"-togglelifebars", "-nomusic", "-nosound", "-nojoy"} + TAIL;
        }
        {
            auto s = two_players();
            // Time and rounds are stricter than life: a blank or a letter drops the whole option,
            // with no trimming and no default.
            s.time = " 99";
            s.rounds = "x";
            QTest::newRow("time with a blank, letters in rounds") << s << TWO + defaults(1) + defaults(2) + FIXED;
        }
        {
            auto s = two_players();
            s.time = "0";
            s.rounds = "\u0663"; // a digit, but not one the engine reads
            QTest::newRow("time 0, non-ASCII digit in rounds") << s << TWO + defaults(1) + defaults(2) + QStringList{"-time", "0"} + FIXED;
        }
        {
            auto s = two_players();
            // The name stays a single list element in spite of its blank, so it needs no quotes.
            slot_of(s, 2).character = "Unlisted Guy";
            QTest::newRow("unknown name passed as typed") << s << QStringList{"-p1", "chars/a/a.def", "-p2", "Unlisted Guy"} + defaults(1) + defaults(2) + TAIL;
        }
    }
    void match_command()
    {
        QFETCH(MatchSetup, setup);
        QFETCH(QStringList, expected);
        const MatchCommand command = build_match_command(setup, resolve);
        QCOMPARE(command.args, expected);
        QVERIFY(command.player_count >= 2);
    }

    // A name of blanks counts as no character. The count still reports the one player left, while
    // the argument list stays empty.
    void fewer_than_two_players_give_no_command()
    {
        auto s = two_players();
        slot_of(s, 2).character = "   ";
        QCOMPARE(build_match_command(s, resolve).player_count, 1);
        QVERIFY(build_match_command(s, resolve).args.isEmpty());

        // The placeholder of every interface language counts as empty.
        for (const QString& code : TRANSLATIONS().keys()) {
            // A fresh setup for each language, with the placeholder in P1 this time, so P2 is the
            // one player counted.
            auto t = two_players();
            const QString placeholder = TRANSLATIONS().value(code).value("select_character");
            QVERIFY2(!placeholder.isEmpty(), qPrintable(code));
            slot_of(t, 1).character = " " + placeholder + " ";
            QVERIFY2(build_match_command(t, resolve).player_count == 1, qPrintable(code));
        }
    }

    // Text that gives no usable whole number yields level 4, and so does 1e30, which no int can
    // hold. Fractions are cut toward zero: -2.5 gives -2, not -3.
    void whole_numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ai_level");
        QTest::newRow("plain") << "6" << 6;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("fraction truncated") << "5.9" << 5;
        QTest::newRow("negative fraction toward zero") << "-2.5" << -2;
        QTest::newRow("beyond the spin range") << "12" << 12;
        QTest::newRow("letters") << "abc" << 4;
        QTest::newRow("empty") << "" << 4;
        QTest::newRow("too large") << "1e30" << 4;
        QTest::newRow("infinity") << "inf" << 4;
    }
    void whole_numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, ai_level);
        QCOMPARE(ai_level_from_text(text), ai_level);
    }

    // Palettes 2 to 9 are accepted; 1 and 10 on either side give none. Unlike a level, "2.0" is
    // refused rather than cut to 2.
    void palette_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("palette"); // 0: none
        for (const char* none : {"auto", "AUTO", " Auto ", "1", "", "0", "10", "a", "2.0", "-3"})
            QTest::newRow(none) << QString::fromLatin1(none) << 0;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("9") << "9" << 9;
        QTest::newRow("leading zero and blanks") << " 09 " << 9;
    }
    void palette()
    {
        QFETCH(QString, text);
        QFETCH(int, palette);
        // An absent palette is mapped to 0, which can't be mistaken for a real result because the
        // text "0" gives none as well.
        QCOMPARE(palette_from_text(text).value_or(0), palette);
    }

    // Stage text is read as for a match: the path after the bar, blanks removed, a backslash kept.
    // Without a definite stage there is nothing to preview, so "random" and blank text give no
    // command.
    void preview_command()
    {
        QCOMPARE(build_preview_command("Temple  |  stages/temple.def").value(),
                 QStringList({"kfm", "kfm", "-s", "stages/temple.def"}) + FIXED);
        QCOMPARE(build_preview_command(" stages\\x.def ").value(), QStringList({"kfm", "kfm", "-s", "stages\\x.def"}) + FIXED);
        // Index 3 is the stage, after the two names and "-s".
        QCOMPARE(build_preview_command("Random").value()[3], QString("Random"));
        QVERIFY(!build_preview_command("random"));
        QVERIFY(!build_preview_command("   "));
    }
};

TAVIRO_TEST(CommandLineTest)
#include "command_line_test.moc"
