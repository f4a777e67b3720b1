// Double elimination through the engine, an event that survives a restart,
// New Tournament and Drawing asking first, Load Bracket, and sharing.
#include "tournament_view.h"

#include "tournament/bracket_widget.h"
#include "tournament/tournament_file.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

using namespace taviro_test;
using taviro::MatchPos;
using taviro::TournamentManager;
using taviro::TournamentType;

namespace {

// Screenshots for a person to look at, only when asked for.
void keep_shot(QWidget* window, const QString& name)
{
    // Unset in a normal run, which gives an empty folder name and no file. The result of save is
    // ignored, so a shot that cannot be written does not fail the test.
    const QString folder = qEnvironmentVariable("TAVIRO_SHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A running application set to double elimination with the given names filled in, but nothing
// drawn yet. A test goes on with "drawing" and "start_tournament" and then calls play once per
// match. The restart tests keep f, and with it the program folder, and throw away just its window
// and configurator.
struct Event {
    explicit Event(const QStringList& names)
    {
        f.start();
        // The view works on the window that f.start() has just made, so it is built after the
        // start and has to be built again after each later one.
        v = TournamentView(f);
        f.app().ws->roster->stage_model()->set_rows({{"Moonlit Dojo", "stages/dojo.def"}});
        v.find<QRadioButton>("type_double")->click();
        v.find<QRadioButton>("format_4")->click();
        v.fill(names);
    }
    TournamentManager& tm() { return v.tm(); }
    // Fight, wait for the stand-in to end, answer the winner dialog.
    void play(const char* answer)
    {
        // The launch log grows over the whole event, so the count has to be taken before the
        // click. The third call, for example, finds 2 launches and waits for the 3rd.
        const int before = static_cast<int>(read_launches(f.engine()).size());
        v.click("fight");
        QVERIFY(wait_for_launches(f.engine(), before + 1));
        QDialog* shown = nullptr;
        // findChildren also returns hidden dialogs, so an answered one from an earlier match must
        // not be taken for the new one. After ten seconds without a visible dialog the QVERIFY
        // leaves play, before shown is used.
        QVERIFY(QTest::qWaitFor([&] {
            for (QDialog* d : f.window->findChildren<QDialog*>("winner_dialog"))
                if (d->isVisible())
                    shown = d;
            return shown != nullptr;
        }, 10000));
        shown->findChild<QPushButton*>(answer)->click();
    }
    // "p1 v p2" of every launch so far.
    QStringList pairs() const
    {
        // A player stands right behind its flag. The flag is searched for because its position is
        // not fixed: other options can come before it.
        QStringList out;
        for (const auto& launch : read_launches(f.engine()))
            out << launch.args[launch.args.indexOf("-p1") + 1] + " v " + launch.args[launch.args.indexOf("-p2") + 1];
        return out;
    }
    bool champion_shown() const
    {
        for (QWidget* w : f.window->findChildren<QWidget*>("champion_window"))
            if (w->isVisible())
                return true;
        return false;
    }
    AppFixture f;
    TournamentView v;
};

} // namespace

class TournamentEventsTest : public QObject {
    Q_OBJECT
private slots:
    // The first five answers run: Ryu beats Blanka, Ken beats Guile, Guile beats Blanka among the
    // losers, Ryu beats Ken, and Ken beats Guile to come back. Ken then wins the grand final as
    // side 1, and Ryu wins the reset as side 0.
    void four_players_through_the_grand_final_reset()
    {
        Event e({"Ryu", "Ken", "Guile", "Blanka"});
        e.v.click("drawing");
        QCOMPARE(e.f.dialogs.single().text, QString("Double elimination drawn: 4 players (field size 4)."));
        e.v.click("start_tournament");
        QCOMPARE(e.v.label("round_label"), QString::fromUtf8("Winners Round 1  \u2013  M1"));
        for (const char* answer : {"winner_0", "winner_0", "winner_1", "winner_0", "winner_1"})
            e.play(answer);
        QCOMPARE(e.v.label("round_label"), QString::fromUtf8("Grand Final  \u2013  M6"));
        e.play("winner_1"); // the losers-bracket player takes the grand final
        QCOMPARE(e.v.label("round_label"), QString::fromUtf8("Reset  \u2013  M7"));
        // Ryu came to the grand final unbeaten and Ken with one defeat. Ken's win leaves both with
        // one, so nobody is out yet and a seventh match must follow before a champion is named.
        QVERIFY(!e.champion_shown());
        e.play("winner_0");
        QCOMPARE(e.pairs(), (QStringList{"Ryu v Blanka", "Ken v Guile", "Blanka v Guile", "Ryu v Ken", "Guile v Ken",
                                         "Ryu v Ken", "Ryu v Ken"}));
        QTRY_VERIFY(e.champion_shown());
        QCOMPARE(e.tm().champion->name, QString("Ryu"));
        QVERIFY(!e.tm().current_match);
        QCOMPARE(e.tm().total_matches, 7);
        // Placeholders gave way to players; won sides are bold on the canvas.
        int bold = 0;
        // The canvas is checked through its list of paint items, so texts and bold marks can be
        // read without comparing pixels.
        for (const taviro::PaintItem& item : e.v.find<taviro::BracketCanvas>("bracket_canvas")->items()) {
            QVERIFY(!item.text.startsWith("Winner of"));
            bold += item.bold && item.text.startsWith("[") ? 1 : 0;
        }
        QCOMPARE(bold, 7 + 1); // one per match and the champion's box
    }

    void a_restart_continues_at_the_same_match()
    {
        auto e = std::make_unique<Event>(QStringList{"Ryu", "Ken", "Guile", "Blanka"});
        e->v.cpu(2)->setChecked(true);
        e->v.click("drawing");
        e->v.click("start_tournament");
        // Ryu beats Blanka and Guile beats Ken, so the next match due is between the two losers,
        // Blanka and Ken. Stopping here means the restart has to bring back the losers' side of
        // the bracket too.
        e->play("winner_0");
        e->play("winner_1");
        const std::optional<MatchPos> due = e->tm().current_match;
        QVERIFY(due);
        // Written after the result, next to the settings file and not into it.
        const QString state_file = taviro::tournament_state_path(e->f.program());
        QVERIFY(QFile::exists(state_file));
        QFile settings(QDir(e->f.program()).filePath("Taviro_Configurator.ini"));
        // A settings file that does not exist passes as well; the check fails only if the file can
        // be read and holds a player's name.
        QVERIFY(!settings.open(QIODevice::ReadOnly) || !settings.readAll().contains("Blanka"));

        // Ends the program but not the fixture: the folder with the saved event stays, and the
        // next f.start() finds it there.
        e->f.configurator.reset();
        e->f.window.reset();
        e->f.dialogs.clear();
        // The question about the saved event comes up during f.start(), so the answer has to be
        // queued before it.
        e->f.dialogs.question_answers.push_back(true);
        e->f.start();
        e->v = TournamentView(e->f);
        QCOMPARE(e->f.dialogs.single().kind, QString("question"));
        QVERIFY(e->f.dialogs.single().text.contains("Double elimination, 4 players"));
        QCOMPARE(e->tm().type, TournamentType::Double);
        QCOMPARE(e->tm().current_match, due);
        QVERIFY(e->v.find<QRadioButton>("type_double")->isChecked());
        QCOMPARE(e->v.texts(1, 4), (QStringList{"Ryu", "Ken", "Guile", "Blanka"}));
        QVERIFY(e->v.cpu(2)->isChecked());
        QCOMPARE(e->v.label("match_label"), QString("Blanka  VS  Ken [CPU]"));
        // Two results from before the restart and this one make the total of 3. All four players
        // have fought by now, so there are four records.
        e->play("winner_0");
        QCOMPARE(e->pairs().back(), QString("Blanka v Ken"));
        QCOMPARE(e->tm().stats.records().size(), size_t(4));
        QCOMPARE(e->tm().total_matches, 3);
    }

    void declining_to_continue_discards_the_saved_event()
    {
        Event e({"Ryu", "Ken", "Guile"});
        e.v.click("drawing");
        e.v.click("start_tournament");
        const QString state_file = taviro::tournament_state_path(e.f.program());
        e.f.configurator.reset();
        e.f.window.reset();
        e.f.dialogs.clear();
        // Unlike in the restart test, no yes is queued for the question. The event must then be
        // gone from memory and from disk, or the next start would ask about it again.
        e.f.start();
        QCOMPARE(e.f.dialogs.single().kind, QString("question"));
        QVERIFY(!TournamentView(e.f).tm().drawn);
        QVERIFY(!QFile::exists(state_file));
    }

    // New Tournament, Drawing and Load Bracket ask before an event in progress goes.
    void replacing_an_event_in_progress_asks_data()
    {
        // Each row holds the object name of a button, which the test clicks.
        QTest::addColumn<QString>("button");
        QTest::newRow("New Tournament") << "new_tournament";
        QTest::newRow("Drawing") << "drawing";
        QTest::newRow("Load Bracket") << "load_bracket";
    }
    void replacing_an_event_in_progress_asks()
    {
        QFETCH(QString, button);
        Event e({"Ryu", "Ken", "Guile", "Blanka"});
        e.v.click("drawing");
        e.v.click("start_tournament");
        e.play("winner_0");
        // The bytes of the whole event serve as its fingerprint: any change to players, results or
        // the match due shows up when they are compared.
        const QByteArray saved = taviro::tournament_file_bytes(e.tm());
        const QString other = QDir(e.f.program()).filePath("other.json");
        QFile out(other);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(read_fixture("tournament/saved_bracket_5_players.json"));
        out.close();

        // The no has to come first, because the yes discards the event that the no is meant to
        // leave untouched.
        for (bool yes : {false, true}) {
            e.f.dialogs.clear();
            e.f.dialogs.question_answers.push_back(yes);
            e.f.dialogs.open_file_answers.push_back(other);
            e.v.click(button);
            // The question must be the first box, not the only one: after a yes, Drawing goes on
            // to report the new bracket in a box of its own.
            QCOMPARE(e.f.dialogs.boxes.front().kind, QString("question"));
            QCOMPARE(e.f.dialogs.boxes.front().text, QString("A tournament is in progress. Discard it and its results?"));
            if (!yes)
                QCOMPARE(taviro::tournament_file_bytes(e.tm()), saved);
        }
        QVERIFY(taviro::tournament_file_bytes(e.tm()) != saved);
        // Without an event in progress, nothing is asked.
        e.f.dialogs.question_answers = {true};
        // What is left here depends on the button: nothing, a new drawing or a loaded bracket.
        // This click clears it, with a yes ready in case it asks, so that the second click starts
        // from an empty state.
        e.v.click("new_tournament");
        QVERIFY(!e.tm().drawn);
        e.f.dialogs.clear();
        e.v.click("new_tournament");
        QCOMPARE(e.f.dialogs.boxes.size(), size_t(0));
    }

    void load_bracket_reads_a_saved_bracket_and_refuses_a_broken_one()
    {
        Event e({"Ryu", "Ken", "Guile"});
        const QString broken = QDir(e.f.program()).filePath("broken.json");
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Valid JSON, but its one match has a single side, so the refusal comes from the content
        // and not from the syntax.
        b.write("{\"bracket\": [[[{\"name\": \"A\", \"seed\": 1}]]]}");
        b.close();
        e.f.dialogs.open_file_answers.push_back(broken);
        e.v.click("load_bracket");
        QCOMPARE(e.f.dialogs.single().kind, QString("warning"));
        QVERIFY(e.f.dialogs.single().text.endsWith("is not a bracket this program can read. Nothing was changed."));
        QVERIFY(!e.tm().drawn);
        QCOMPARE(e.v.texts(1, 3), (QStringList{"Ryu", "Ken", "Guile"}));

        e.f.dialogs.clear();
        e.f.dialogs.open_file_answers.push_back(fixture("tournament/saved_bracket_5_players.json"));
        e.v.click("load_bracket");
        QCOMPARE(e.f.dialogs.boxes.size(), size_t(0));
        QVERIFY(e.tm().drawn && e.tm().started);
        // The event was set up as double elimination with format_4, so the buttons must follow the
        // file. Five players need the field of 8, which leaves three byes; the match due is one of
        // them, hence the BYE.
        QVERIFY(e.v.find<QRadioButton>("type_single")->isChecked());
        QVERIFY(e.v.find<QRadioButton>("format_8")->isChecked());
        QCOMPARE(e.v.texts(1, 5), (QStringList{"Ryu", "Guile", "Zangief", "Ken", "Chun-Li"}));
        QCOMPARE(e.v.label("match_label"), QString("Guile  VS  BYE"));
    }

    // Twenty players at both window sizes: no two boxes overlap, every side
    // that waits names its match, and Fit brings the whole bracket into view.
    void twenty_player_double_elimination_reads_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(1000, 650);
        QTest::newRow("default window") << QSize(1280, 850);
    }
    void twenty_player_double_elimination_reads()
    {
        QFETCH(QSize, size);
        // No names are passed, as the constructor selects format_4; the twenty rows are filled
        // after the switch to format_20.
        Event e({});
        e.v.find<QRadioButton>("format_20")->click();
        for (int i = 1; i <= 20; ++i)
            e.v.combo(i)->setEditText(QStringLiteral("Fighter with a long name %1").arg(i));
        e.f.window->resize(size);
        e.f.window->show();
        e.f.app().switch_tab(QStringLiteral("Tournament"));
        QVERIFY(QTest::qWaitForWindowExposed(e.f.window.get()));
        e.v.click("drawing");
        e.v.click("start_tournament");
        QCoreApplication::processEvents();
        auto* canvas = e.v.find<taviro::BracketCanvas>("bracket_canvas");
        std::vector<QRectF> boxes;
        int numbers = 0;
        int cut = 0;
        for (const taviro::PaintItem& item : canvas->items()) {
            // Only filled rectangles wider than 30 count as boxes. Each is compared with those
            // before it, so every pair is tested once. QRectF::intersects is false for rectangles
            // that merely share an edge, so boxes may touch.
            if (item.kind == taviro::PaintItem::Kind::Rect && !item.fill.isEmpty() && item.x2 - item.x1 > 30) {
                const QRectF box(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2));
                for (const QRectF& other : boxes)
                    QVERIFY(!box.intersects(other));
                boxes.push_back(box);
                cut += item.tooltip.isEmpty() ? 0 : 1;
            }
            numbers += item.kind == taviro::PaintItem::Kind::Text && QRegularExpression("^M\\d+$").match(item.text).hasMatch();
            QVERIFY(!item.text.contains("M0"));
        }
        // Each match hands out one defeat. Nineteen players go out with two each, which makes 38,
        // and the champion's single defeat in the grand final brings the reset as the 39th.
        QCOMPARE(numbers, 2 * 20 - 1); // every match two players can reach, the reset included
        QVERIFY(cut > 0);              // long names carry their whole text
        keep_shot(e.f.window.get(), QStringLiteral("double_20_%1x%2").arg(size.width()).arg(size.height()));

        e.v.click("bracket_fit");
        auto* scroll = e.v.find<QScrollArea>("bracket_scroll");
        // The sizes may settle only after the click has returned, so the check is repeated until
        // it holds or times out.
        QTRY_VERIFY(canvas->width() <= scroll->viewport()->width() && canvas->height() <= scroll->viewport()->height());
        keep_shot(e.f.window.get(), QStringLiteral("double_20_fit_%1x%2").arg(size.width()).arg(size.height()));
    }

    void standings_and_image_are_saved()
    {
        Event e({"Ryu", "Ken", "Guile"});
        e.v.click("drawing");
        e.v.click("start_tournament");
        // Results are declared directly, without an engine. The loop ends because current_match
        // becomes empty once the event is decided.
        while (e.tm().current_match)
            e.tm().declare_winner(0);
        const QString csv = QDir(e.f.program()).filePath("standings");
        const QString png = QDir(e.f.program()).filePath("bracket");
        // The answers are used in the order of the two clicks below. They carry no extension, and
        // the files are then looked for with .csv and .png added.
        e.f.dialogs.save_file_answers = {csv, png};
        e.v.click("save_standings");
        e.v.click("save_bracket_image");
        QFile file(csv + ".csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString nl = QString::fromLatin1(taviro::platform::NEWLINE);
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.startsWith(QString::fromUtf8("\uFEFFPlace,Player,Character,Wins,Losses") + nl + "1,Ryu,Ryu,"), qPrintable(text));
        // One line end after the header and one after each of the three players, the last line
        // included.
        QCOMPARE(text.count(nl), 4);
        const QImage image(png + ".png");
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 400 && image.height() > 250);
    }
};

// The class has Q_OBJECT in a source file, so the .moc include below has to stay or the test does
// not link.
TAVIRO_TEST(TournamentEventsTest)
#include "tournament_events_ui_test.moc"
