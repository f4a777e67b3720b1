/*
 * Drives the Quick Versus page through its real widgets and checks both what the page shows and
 * the command line the engine receives. Tests build an AppFixture, start the app, wrap the page in
 * a Versus helper, then set boxes and click buttons. Launches are read back from a log in the
 * engine folder, and message boxes from the fixture's recorded dialogs. The order matters: roster
 * files must be written before the app starts or reloads, and a launch must be waited for before
 * it is read. The current language is shared between tests, so those that change it set English
 * again at the end.
 */
#include "app_fixture.h"

#include "app/engine_launch.h"
#include "i18n/netplay_guides.h"
#include "i18n/translations.h"
#include "versus/player_slot_widget.h"
#include "versus/quick_versus_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace taviro_test;
using taviro::PlayerSlot;
using taviro::QuickVersusPage;

namespace {

// START and Preview both end their command line with these options, so the tests append them to
// each expected list.
const QStringList RESOLUTION = {"-width", "1280", "-height", "720", "-windowed"};

// Two characters and two stages, one of them with its own music.
void write_roster(const TempDir& engine)
{
    // The order here is the order the stage box must show: dojo first, then quiet. The display
    // names differ from the file names, so a test can tell whether a name was turned into its
    // path.
    engine.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\nchars/ryu/ryu.def\n\n"
                                    "[ExtraStages]\nstages/dojo.def\nstages/quiet.def\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/ryu/ryu.def", "[Info]\nname = \"Ryu Hoshi\"\n");
    // The def file spells the path with a backslash, while the page is expected to show
    // sound/dojo.mp3. That sound file is never written, so it can reach the music list only
    // through the stage.
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n[Music]\nbgmusic = \"sound\\dojo.mp3\"\n");
    engine.write("stages/quiet.def", "[Info]\nname = \"Quiet Field\"\n");
    // The content is irrelevant, only the names count. The three files cover mixed letter case in
    // names, an upper-case extension and a subfolder.
    engine.write("sound/b.ogg", "x");
    engine.write("sound/A.mp3", "x");
    engine.write("sound/sub/c.WAV", "x");
}

// Resolves links and relative parts so that two spellings of one folder compare equal. Qt returns
// an empty string when the path does not exist, so the file must still be there when this is
// called.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Picks a list entry the way a user does, so the selection signal fires.
void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // A failed check returns from this helper only. QtTest marks the test as failed, but the
    // caller carries on with its next line.
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    // Qt emits activated for user choices only, not for setCurrentIndex, so it is emitted by hand.
    // Without it, code that listens for a user's pick, such as the stage's effect on the music
    // list, would not run.
    emit combo->activated(index);
}

// The page and its widgets, found by object name.
struct Versus {
    // Needs a started fixture, since the page is looked up here, and the fixture must outlive this
    // object because only a reference to it is kept.
    explicit Versus(AppFixture& fixture)
        : f(fixture)
        , page(fixture.find<QuickVersusPage>("page_QuickVersus"))
    {
        QVERIFY(page);
    }
    PlayerSlot* slot(int player) const
    {
        auto* found = f.find<PlayerSlot>(QStringLiteral("slot_P%1").arg(player));
        // QVERIFY expands to a plain return and so cannot be used in a function that returns a
        // value; an assertion stands in for it.
        Q_ASSERT(found);
        return found;
    }
    QComboBox* combo(const char* name) const { return f.find<QComboBox>(name); }
    QCheckBox* check(const char* name) const { return f.find<QCheckBox>(name); }
    // The network box is left out because it is disabled and unticked, unlike these four, which
    // start ticked.
    QList<QCheckBox*> toggles() const { return {check("chk_music"), check("chk_sound"), check("chk_joy"), check("chk_lifebars")}; }
    // Which players' slots show, in player order P1 ... P8.
    std::vector<bool> visible() const
    {
        std::vector<bool> out;
        // isHidden looks at the slot's own hidden state. isVisible would be false for all of them
        // while the window is not on screen.
        for (int player = 1; player <= 8; ++player)
            out.push_back(!slot(player)->isHidden());
        return out;
    }

    // Not owned; the test's local fixture holds the application and its files.
    AppFixture& f;
    QuickVersusPage* page;
};

} // namespace

// QtTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the one it is named after. Since the class is defined in a .cpp file, the .moc include at
// the end is needed for its meta-object code.
class QuickVersusUiTest : public QObject {
    Q_OBJECT
private slots:
    void page_starts_in_single_with_empty_boxes()
    {
        AppFixture f;
        auto& app = f.start();
        Versus v(f);
        QCOMPARE(app.page("Quick Versus"), v.page);
        // Team 1 holds P1, P3, P5, P7 and team 2 P2, P4, P6, P8, top to bottom.
        const std::pair<const char*, std::vector<int>> teams[] = {{"team1", {1, 3, 5, 7}}, {"team2", {2, 4, 6, 8}}};
        for (const auto& [name, players] : teams) {
            auto* team = f.find<QGroupBox>(name);
            QVERIFY2(team, name);
            // The layout position decides the player: row 2 of team 1 must hold P5, and row 2 of
            // team 2 must hold P6.
            for (int row = 0; row < 4; ++row) {
                auto* slot = qobject_cast<PlayerSlot*>(team->layout()->itemAt(row)->widget());
                QVERIFY(slot);
                QCOMPARE(slot->player(), players[size_t(row)]);
                QCOMPARE(slot->parentWidget(), team);
                // A fresh slot holds an empty name. The placeholder "(select character)" appears
                // only after New Match, so code that asks whether a slot is filled has to treat
                // both as empty.
                QCOMPARE(slot->char_var(), QString());
            }
        }
        // Eight in the whole page, four per team as just checked, so no slot can sit outside the
        // two team boxes.
        QCOMPARE(v.page->findChildren<PlayerSlot*>().size(), 8);
        QCOMPARE(v.visible(), std::vector<bool>({true, true, false, false, false, false, false, false}));
        QCOMPARE(v.page->team_mode_var(), QString("Single"));
        QCOMPARE(v.combo("team_mode_combo")->currentText(), QString("Single"));
        QCOMPARE(v.page->diff_var(), QString("4"));
        QCOMPARE(v.page->rounds_var(), QString("2"));
        QCOMPARE(v.page->time_var(), QString("99"));
        QCOMPARE(v.page->music_var(), QString("(default / stage)"));
        QCOMPARE(f.find<QGroupBox>("team1")->title(), QString("  Team 1 (P1, P3, P5, P7)  "));
        for (QCheckBox* toggle : v.toggles())
            QVERIFY2(toggle->isChecked(), qPrintable(toggle->objectName()));

        // The network box is shown, disabled and cannot be ticked.
        QCheckBox* network = v.check("network_cb");
        // The click that follows is the real check: a disabled button ignores the mouse, so the
        // tick must not change.
        QVERIFY(!network->isEnabled());
        QTest::mouseClick(network, Qt::LeftButton);
        QVERIFY(!network->isChecked());
    }

    void team_mode_layout_round_trip()
    {
        AppFixture f;
        f.start();
        Versus v(f);
        QComboBox* mode = v.combo("team_mode_combo");
        mode->setCurrentText("Tag");
        QCOMPARE(v.visible(), std::vector<bool>(8, true));
        // Showing a slot does not enable it. The extra players appear unticked and join the match
        // only once their box is ticked.
        for (int player : {3, 4, 5, 6, 7, 8})
            QVERIFY(!v.slot(player)->enabled_flag());

        f.find<QCheckBox>("P3_enabled")->click();
        QVERIFY(v.slot(3)->enabled_flag());
        mode->setCurrentText("Single");
        QVERIFY(v.slot(3)->isHidden());
        // Going back to Single clears the tick as well as hiding the slot. Otherwise a player
        // ticked in Tag would still be enabled while nobody can see it.
        QVERIFY(!v.slot(3)->enabled_flag());
        mode->setCurrentText("Simul");
        QVERIFY(!v.slot(3)->isHidden());
        // The tick set under Tag must not come back with the next team mode; the slot returns
        // visible but off.
        QVERIFY(!v.slot(3)->enabled_flag());
        // The round trip must leave the two fixed players enabled, since the user has no box with
        // which to turn them on again.
        QVERIFY(v.slot(1)->enabled_flag() && v.slot(2)->enabled_flag());
        // P1 and P2 have no box to clear.
        QVERIFY(!f.find<QCheckBox>("P1_enabled") && !f.find<QCheckBox>("P2_enabled"));
    }

    void optional_slots_are_built_later_in_their_places()
    {
        // The page first shows P1 and P2 only; P3 to P8 come after the first
        // paint, or at once when a team mode needs them, in the places and
        // the Tab order they would have had if built with the page.
        for (const bool pick_simul : {false, true}) {
            // With this load setting the optional slots are left out of the first build, which is
            // why the count below is 2 and not 8.
            AppFixture f({.load = taviro::StartUpLoad::AfterFirstPaint});
            auto& app = f.start();
            Versus v(f);
            QCOMPARE(v.page->findChildren<PlayerSlot*>().size(), 2);
            if (pick_simul) {
                v.combo("team_mode_combo")->setCurrentText("Simul");
                // Shows that the mode change itself built the slots, before the delayed part of
                // start-up has finished.
                QVERIFY(!app.start_up_complete);
            } else {
                f.window->show();
                // Runs the event loop until the flag is set or the time limit passes, because the
                // rest of start-up happens after the first paint.
                QTRY_VERIFY(app.start_up_complete);
            }
            QCOMPARE(v.page->findChildren<PlayerSlot*>().size(), 8);
            QCOMPARE(v.visible(), pick_simul ? std::vector<bool>(8, true)
                                             : std::vector<bool>({true, true, false, false, false, false, false, false}));
            const std::pair<const char*, std::vector<int>> teams[] = {{"team1", {1, 3, 5, 7}}, {"team2", {2, 4, 6, 8}}};
            // Becomes 1, 3, 5, 7, 2, 4, 6, 8: down team 1, then down team 2. This is the order Tab
            // has to follow.
            std::vector<int> page_order;
            for (const auto& [name, players] : teams) {
                auto* team = f.find<QGroupBox>(name);
                for (int row = 0; row < 4; ++row)
                    QCOMPARE(qobject_cast<PlayerSlot*>(team->layout()->itemAt(row)->widget())->player(), players[size_t(row)]);
                page_order.insert(page_order.end(), players.begin(), players.end());
            }
            // Slots built late must start unticked in both cases, whether or not a team mode
            // already shows them.
            for (int player : {3, 5, 7, 4, 6, 8})
                QVERIFY(!v.slot(player)->enabled_flag());
            // Tab: every widget of a slot, slot after slot down team 1 then
            // team 2, then the match options.
            QList<QWidget*> chain;
            // The focus chain is a ring, so the walk ends when it is back at the window. Widgets
            // that take no focus are in the ring too and are skipped.
            for (QWidget* w = f.window->nextInFocusChain(); w != f.window.get(); w = w->nextInFocusChain())
                if (w->focusPolicy() != Qt::NoFocus)
                    chain << w;
            // Runs of widgets in the same slot shrink to one entry. A chain that visits P1, P1, P3
            // and then P1 again gives 1, 3, 1, so a slot whose widgets are split up fails the
            // comparison, as does one in the wrong place.
            std::vector<int> slot_of_chain;
            for (QWidget* w : chain)
                for (int player : page_order)
                    if (v.slot(player)->isAncestorOf(w) && (slot_of_chain.empty() || slot_of_chain.back() != player))
                        slot_of_chain.push_back(player);
            QCOMPARE(slot_of_chain, page_order);
            // Widgets created late join the end of Qt's focus chain by default, so this would fail
            // if P8 had not been moved in front of the match options.
            QVERIFY(chain.indexOf(v.slot(8)->combo) < chain.indexOf(v.combo("music_combo")));
        }
    }

    void new_match_resets_all_but_difficulty_rounds_sound_and_joystick()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        Versus v(f);
        // A team mode first, so that New Match has to hide and disable P3 and P4 again as well as
        // clear their values.
        v.combo("team_mode_combo")->setCurrentText("Simul");
        for (int player : {1, 3, 2, 4}) {
            PlayerSlot* slot = v.slot(player);
            slot->set_enabled_flag(true);
            slot->set_char_var("Kung Fu Man");
            slot->life->set_text("500");
            slot->power->set_text("100");
            slot->color->setEditText("4");
            slot->cpu_chk->setChecked(true);
        }
        // Each value below differs from its default, so the checks after the click can tell a
        // reset setting from a kept one.
        f.find<taviro::FreeSpinBox>("diff_spin")->set_text("7");
        v.combo("rounds_combo")->setEditText("3");
        v.combo("time_combo")->setEditText("60");
        v.combo("stage_combo")->setEditText("stages/dojo.def");
        for (QCheckBox* c : v.toggles())
            c->setChecked(false);
        v.combo("music_combo")->setEditText("sound/b.ogg");

        f.find<QPushButton>("btn_new_match")->click();

        QCOMPARE(v.page->team_mode_var(), QString("Single"));
        QCOMPARE(v.visible(), std::vector<bool>({true, true, false, false, false, false, false, false}));
        for (int player = 1; player <= 8; ++player) {
            PlayerSlot* slot = v.slot(player);
            // All eight slots are reset, including P5 to P8, which this test never filled.
            QCOMPARE(slot->char_var(), QString("(select character)"));
            QCOMPARE(slot->life_var(), QString("1000"));
            QCOMPARE(slot->power_var(), QString("3000"));
            QCOMPARE(slot->color_var(), QString("auto"));
            QVERIFY(!slot->computer());
            QCOMPARE(slot->enabled_flag(), player <= 2);
        }
        QCOMPARE(v.page->stage_var(), QString());
        QCOMPARE(v.page->time_var(), QString("99"));
        QVERIFY(v.check("chk_lifebars")->isChecked() && v.check("chk_music")->isChecked());
        QCOMPARE(v.page->music_var(), QString("(default / stage)"));
        // The sound files are still listed after the reset, and the typed stage has added no
        // "(stage)" entry.
        QCOMPARE(items(v.combo("music_combo")), QStringList({"(default / stage)", "sound/A.mp3", "sound/b.ogg", "sound/sub/c.WAV"}));
        // From here on come the survivors: 7 and 3 as typed, and sound and joystick still
        // unticked.
        QCOMPARE(v.page->diff_var(), QString("7"));
        QCOMPARE(v.page->rounds_var(), QString("3"));
        QVERIFY(!v.check("chk_sound")->isChecked() && !v.check("chk_joy")->isChecked());
    }

    void typed_spin_box_text_is_kept_and_arrows_stay_in_range()
    {
        AppFixture f;
        f.start();
        Versus v(f);
        auto* life = f.find<taviro::FreeSpinBox>("P1_life");
        QCOMPARE(life, v.slot(1)->life);
        // Emptied first so that the typed letters are the whole text.
        life->set_text(QString());
        QTest::keyClicks(life, "abc");
        QCOMPARE(life->text(), QString("abc"));
        life->stepBy(1); // unreadable text steps from the initial value
        QCOMPARE(life->text(), QString("1100"));
        // One step is worth 100, so 1000 steps down from 1100 would be far below zero; the result
        // stops at the minimum of 100.
        life->stepBy(-1000);
        QCOMPARE(life->text(), QString("100"));
        auto* difficulty = f.find<taviro::FreeSpinBox>("diff_spin");
        // Typing is not limited to the range, so 12 stays. Only a step applies the limit: 12 plus
        // 1 is brought back to 8.
        difficulty->set_text("12");
        QCOMPARE(v.page->diff_var(), QString("12"));
        difficulty->stepBy(1);
        QCOMPARE(v.page->diff_var(), QString("8"));
    }

    void start_launches_the_engine_with_the_page_state()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        Versus v(f);
        // With a motif set, the command line has to open with -r and this path.
        app.ws->active_motif_path = QStringLiteral("data/sp/system.def");
        v.slot(1)->set_char_var("Kung Fu Man");
        // Matches no roster name, so it is passed on as text with the outer spaces removed. "Kung
        // Fu Man" does match and becomes its def path.
        v.slot(2)->set_char_var(" Typed Name ");
        v.slot(1)->cpu_chk->setChecked(true);
        // Read as a number after trimming, so " 03 " gives 3. P2 keeps "auto" and therefore gets
        // no -p2.pal.
        v.slot(1)->color->setEditText(" 03 ");
        // Unreadable life falls back to 1000, while the power of 0 on the next line is a valid
        // number and must not be replaced by its default.
        v.slot(2)->life->set_text("abc");
        v.slot(2)->power->set_text("0");
        v.slot(3)->set_char_var("Ryu Hoshi"); // hidden optional slot: ignored
        // The fraction is cut off, not rounded: 6.7 gives 6. It shows up only as -p1.ai, because
        // P1 alone is ticked as computer player.
        f.find<taviro::FreeSpinBox>("diff_spin")->set_text("6.7");
        // Leads to no -s option at all; the word itself is not sent.
        v.combo("stage_combo")->setEditText("random");
        v.combo("rounds_combo")->setEditText("3");
        // With the leading space this text yields no -time option, whereas the untouched default
        // of 99 does in the Tag test.
        v.combo("time_combo")->setEditText(" 60");

        f.find<QPushButton>("btn_start")->click();
        // The engine runs as a process of its own, so its log entry comes later than the click.
        // Taking entry 0 without this wait could index an empty list.
        QVERIFY(wait_for_launches(f.engine(), 1));
        const Launch launch = read_launches(f.engine())[0];
        QCOMPARE(launch.args, QStringList({"-r", "data/sp/system.def", "-p1", "chars/kfm/kfm.def", "-p2", "Typed Name",
                                           "-p1.ai", "6", "-p1.pal", "3", "-p1.life", "1000", "-p1.lifeMax", "1000",
                                           "-p1.power", "3000", "-p2.life", "1000", "-p2.lifeMax", "1000", "-p2.power", "0",
                                           "-rounds", "3"}) + RESOLUTION);
        QCOMPARE(canonical(launch.cwd), canonical(f.engine()));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        QCOMPARE(v.slot(1)->char_var(), QString("Kung Fu Man")); // the page keeps its values
    }

    void start_in_tag_takes_players_by_number_and_the_picked_stage()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        Versus v(f);
        // Without a motif the expected list has no -r option.
        app.ws->active_motif_path.reset();
        v.combo("team_mode_combo")->setCurrentText("Tag");
        v.slot(1)->set_char_var("Kung Fu Man");
        // The placeholder counts as no character, so P2 is left out although its slot is always
        // enabled.
        v.slot(2)->set_char_var("(select character)");
        // P4 keeps its number on the command line: -p4 follows -p1 directly, with no renumbering
        // to fill the gap.
        f.find<QCheckBox>("P4_enabled")->click();
        v.slot(4)->set_char_var("Ryu Hoshi");
        v.slot(3)->set_char_var("Ryu Hoshi"); // P3 filled but not ticked
        // The label is "name  |  path" and only the path part is sent, here stages/quiet.def.
        pick(v.combo("stage_combo"), "Quiet Field  |  stages/quiet.def");
        // Ticked boxes add nothing; each cleared one adds its switch. The four cleared here give
        // -togglelifebars, -nomusic, -nosound and -nojoy, in the launcher's order and not the
        // page's.
        for (QCheckBox* c : v.toggles())
            c->setChecked(false);

        f.find<QPushButton>("btn_start")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        QCOMPARE(read_launches(f.engine())[0].args,
                 QStringList({"-p1", "chars/kfm/kfm.def", "-p4", "chars/ryu/ryu.def", "-s", "stages/quiet.def",
                              "-tmode1", "3", "-tmode2", "3", "-p1.life", "1000", "-p1.lifeMax", "1000", "-p1.power", "3000",
                              "-p4.life", "1000", "-p4.lifeMax", "1000", "-p4.power", "3000",
                              "-togglelifebars", "-nomusic", "-nosound", "-nojoy", "-time", "99", "-rounds", "2"})
                     + RESOLUTION);
    }

    void start_reports_what_stops_it()
    {
        {
            AppFixture f;
            f.start();
        Versus v(f);
            // Removed only after start-up, so the missing engine is found by the click itself.
            QFile::remove(f.engine_dir.file(ENGINE_EXE));
            f.find<QPushButton>("btn_start")->click(); // checked before the players
            QCOMPARE(f.dialogs.single().kind, QString("question")); // offers Browse
            QCOMPARE(f.dialogs.single().title, QString("Taviro.exe not found"));
            f.dialogs.clear();
            v.combo("stage_combo")->setEditText("stages/x.def");
            f.find<QPushButton>("btn_preview")->click();
            // A stage was chosen just above, so the silence comes from the missing engine and not
            // from an empty stage box.
            QCOMPARE(f.dialogs.boxes.size(), size_t(0)); // Preview without engine: silent
        }
        {
            AppFixture f;
            f.start();
        Versus v(f);
            v.slot(1)->set_char_var("Kung Fu Man");
            // P2 holds the translated placeholder, which leaves one real character, one short of
            // the two needed.
            v.slot(2)->set_char_var(taviro::t("select_character"));
            f.find<QPushButton>("btn_start")->click();
            QCOMPARE(f.dialogs.single().kind, QString("warning"));
            QCOMPARE(f.dialogs.single().title, QString("Quick Versus"));
            QCOMPARE(f.dialogs.single().text, QString("Select at least 2 characters"));
            // The log is written by a launch, so its absence shows that the warning stopped START
            // before the engine ran.
            QVERIFY(!QFileInfo::exists(f.engine_dir.file("launches.log")));
        }
        {
            // An engine that cannot be started: START and Preview both say so.
            AppFixture f;
            f.start();
        Versus v(f);
            // The file is still there, so START gets past the "not found" question and fails at
            // the launch.
            make_unstartable(f.engine_dir.file(ENGINE_EXE));
            v.slot(1)->set_char_var("A");
            v.slot(2)->set_char_var("B");
            v.combo("stage_combo")->setEditText("stages/x.def");
            for (const char* button : {"btn_start", "btn_preview"}) {
                // Cleared before each click so that single() sees the box from this button alone.
                f.dialogs.clear();
                f.find<QPushButton>(button)->click();
                QCOMPARE(f.dialogs.single().kind, QString("error"));
                QCOMPARE(f.dialogs.single().title, QString("Launch Error"));
                QVERIFY(!f.dialogs.single().text.isEmpty());
            }
        }
    }

    void preview_starts_the_chosen_stage()
    {
        AppFixture f;
        auto& app = f.start();
        Versus v(f);
        app.ws->active_motif_path = QStringLiteral("data/sp/system.def");
        // Empty, blank and "random" all count as no stage, since a preview needs one definite
        // stage.
        for (const char* none : {"", "  ", "random"}) {
            f.dialogs.clear();
            v.combo("stage_combo")->setEditText(none);
            f.find<QPushButton>("btn_preview")->click();
            QCOMPARE(f.dialogs.single().title, QString("Preview"));
            QCOMPARE(f.dialogs.single().text, QString("Select a stage first"));
        }
        f.dialogs.clear();
        f.find<QPushButton>("btn_random")->click();
        QCOMPARE(v.page->stage_var(), QString("random"));
        // No roster was written here, so the path has to come from the text itself: the part after
        // the bar, without its trailing space.
        v.combo("stage_combo")->setEditText("Moonlit Dojo  |  stages/dojo.def ");
        f.find<QPushButton>("btn_preview")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        const Launch launch = read_launches(f.engine())[0];
        // The preview pits kfm against kfm and, unlike START, leaves out the motif set above.
        QCOMPARE(launch.args, QStringList({"kfm", "kfm", "-s", "stages/dojo.def"}) + RESOLUTION);
        QCOMPARE(canonical(launch.cwd), canonical(f.engine()));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }

    void stage_box_follows_the_stage_choices_and_keeps_its_text()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        Versus v(f);
        QComboBox* stage = v.combo("stage_combo");
        // "random" comes first, so the stages begin at index 1, in select.def order.
        QCOMPARE(items(stage), QStringList({"random", "Moonlit Dojo  |  stages/dojo.def", "Quiet Field  |  stages/quiet.def"}));

        // A stage added to the roster shows after Load All; typed text stays.
        stage->setEditText("stages/typed.def");
        // The running app does not see this rewrite until load_all reads the roster again.
        f.engine_dir.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\n\n"
                                              "[ExtraStages]\nstages/dojo.def\nstages/quiet.def\nstages/pier.def\n");
        f.engine_dir.write("stages/pier.def", "[Info]\nname = \"Night Pier\"\n");
        app.load_all(true);
        QCOMPARE(items(stage), QStringList({"random", "Moonlit Dojo  |  stages/dojo.def", "Quiet Field  |  stages/quiet.def",
                                            "Night Pier  |  stages/pier.def"}));
        QCOMPARE(stage->currentText(), QString("stages/typed.def"));

        // A picked entry stays picked when the page is shown again.
        pick(stage, "Night Pier  |  stages/pier.def");
        app.switch_tab("Characters");
        app.switch_tab("Quick Versus");
        QCOMPARE(stage->currentText(), QString("Night Pier  |  stages/pier.def"));
        // Position 3 is the fourth entry. Checking the index as well as the text shows that the
        // list entry is selected and not just typed.
        QCOMPARE(stage->currentIndex(), 3);
    }

    void music_list_follows_sound_files_stage_music_and_browse()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        Versus v(f);
        const QStringList files{"(default / stage)", "sound/A.mp3", "sound/b.ogg", "sound/sub/c.WAV"};
        QCOMPARE(items(v.combo("music_combo")), files);

        // Picking a stage with music shows it at position 1 and chooses it.
        pick(v.combo("stage_combo"), "Moonlit Dojo  |  stages/dojo.def");
        QCOMPARE(v.page->music_var(), QString("(stage) sound/dojo.mp3"));
        QCOMPARE(v.combo("music_combo")->itemText(1), QString("(stage) sound/dojo.mp3"));
        // The "(stage) " prefix is for display only and is removed before the path goes to the
        // engine.
        QCOMPARE(v.page->resolve_music_for_launch().value(), QString("sound/dojo.mp3"));
        // A second stage leaves an explicit choice alone; Random does nothing.
        pick(v.combo("stage_combo"), "Quiet Field  |  stages/quiet.def");
        // Once chosen, the stage's entry counts as an explicit choice like any other, so a later
        // stage does not replace it.
        QCOMPARE(v.page->music_var(), QString("(stage) sound/dojo.mp3"));
        f.find<QPushButton>("btn_random")->click();
        QCOMPARE(v.page->music_var(), QString("(stage) sound/dojo.mp3"));

        // Back to the default: a stage without music keeps the default entry.
        v.page->refresh_music_list(true);
        pick(v.combo("stage_combo"), "Quiet Field  |  stages/quiet.def");
        QCOMPARE(v.page->music_var(), QString("(default / stage)"));
        QCOMPARE(items(v.combo("music_combo")), files);

        // A chosen sound file survives page switches and stage picks.
        pick(v.combo("music_combo"), "sound/b.ogg");
        pick(v.combo("stage_combo"), "Moonlit Dojo  |  stages/dojo.def");
        app.switch_tab("Characters");
        app.switch_tab("Quick Versus");
        QCOMPARE(v.page->music_var(), QString("sound/b.ogg"));

        // Browse: cancel changes nothing; inside the engine folder gives a
        // relative entry; outside gives the full path until the page returns.
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(f.dialogs.last_file_dialog.value(0), QString("Select music"));
        QCOMPARE(canonical(f.dialogs.last_file_dialog.value(1)), canonical(f.engine_dir.file("sound")));
        QVERIFY(f.dialogs.last_file_dialog.value(2).startsWith("Audio (*.mp3 *.ogg *.wav *.MP3 *.OGG *.WAV);;MP3 (*.mp3)"));
        QCOMPARE(v.page->music_var(), QString("sound/b.ogg"));
        // This file lies inside the engine folder but outside sound, so the entry is relative to
        // the engine folder: extra/theme.ogg.
        f.dialogs.open_file_answers.push_back(f.engine_dir.write("extra/theme.ogg", "x"));
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(v.page->music_var(), QString("extra/theme.ogg"));
        // Must live until the comparison below, because canonical() gives an empty string once the
        // file is gone.
        TempDir outside;
        const QString far = outside.write("far.mp3", "x");
        f.dialogs.open_file_answers.push_back(far);
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(canonical(v.page->music_var()), canonical(far));
        QCOMPARE(v.combo("music_combo")->itemText(v.combo("music_combo")->count() - 1), v.page->music_var());
        app.switch_tab("Stages");
        app.switch_tab("Quick Versus");
        // Coming back rebuilds the list from the engine's own files. The outside file is not among
        // them, so the choice falls back to the default.
        QCOMPARE(v.page->music_var(), QString("(default / stage)"));
        // With music off there is no value at all, whatever the music box says.
        v.check("chk_music")->setChecked(false);
        QVERIFY(!v.page->resolve_music_for_launch().has_value());
    }

    void captions_follow_the_language_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"en", "es", "ja", "ru"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void captions_follow_the_language()
    {
        QFETCH(QString, language);
        AppFixture f;
        auto& app = f.start();
        Versus v(f);
        // Only changes the language that t() uses. The widgets keep their old text until
        // apply_language sets it again.
        taviro::set_current_language(language);
        app.apply_language();
        const std::pair<const char*, const char*> captions[] = {
            {"lbl_music", "music"}, {"btn_music_browse", "browse"}, {"lbl_team_mode", "team_mode"}, {"lbl_diff", "difficulty"},
            {"lbl_rounds", "rounds"}, {"lbl_time", "time"}, {"chk_music", "music"}, {"chk_sound", "sound"},
            {"chk_joy", "joystick"}, {"chk_lifebars", "lifebars"}, {"btn_net_guide", "network_guide"},
            {"btn_taviro_net", "taviro_netplay_guide"}, {"lbl_stage", "stage"}, {"btn_random", "random"},
            {"btn_preview", "preview"}, {"btn_start", "start"}, {"btn_new_match", "new_match"},
        };
        for (const auto& [name, key] : captions) {
            QWidget* widget = f.find<QWidget>(name);
            QVERIFY2(widget, name);
            // Labels and buttons have no common base class with text(), so the label cast is tried
            // first and the rest are read as buttons.
            const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                               : qobject_cast<QAbstractButton*>(widget)->text();
            QCOMPARE(text, taviro::t(key));
        }
        QCOMPARE(f.find<QGroupBox>("team2")->title(), taviro::t("team2"));
        QCOMPARE(v.check("network_cb")->text(), taviro::t("network"));
        // P8 is among the slots that can be built late, so it shows that these follow the language
        // too.
        QCOMPARE(v.slot(8)->life_lbl->text(), taviro::t("life"));
        QCOMPARE(v.slot(8)->cpu_chk->text(), taviro::t("cpu"));
        QCOMPARE(v.slot(8)->name(), QString("P8"));
        // Boxes without a caption of their own carry one for screen readers.
        const std::pair<const char*, const char*> unlabelled[] = {
            {"music_combo", "music"}, {"stage_combo", "stage"}, {"team_mode_combo", "team_mode"},
            {"diff_spin", "difficulty"}, {"rounds_combo", "rounds"}, {"time_combo", "time"},
        };
        for (const auto& [name, key] : unlabelled)
            QCOMPARE(f.find<QWidget>(name)->accessibleName(), taviro::t(key));
        taviro::set_current_language("en");
    }

    void guide_buttons_open_independent_windows()
    {
        AppFixture f;
        f.start();
        taviro::set_current_language("es");
        f.app().apply_language();
        f.find<QPushButton>("btn_net_guide")->click();
        f.find<QPushButton>("btn_net_guide")->click();
        f.find<QPushButton>("btn_taviro_net")->click();
        const QList<QWidget*> windows = f.window->findChildren<QWidget*>("guide_window");
        // The second click on the same button opens another window instead of reusing the first,
        // hence three.
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows[0]->windowTitle(), taviro::t("network_guide"));
        QCOMPARE(windows[2]->windowTitle(), taviro::t("taviro_netplay_guide"));
        QVERIFY(f.window->isEnabled());
        // Windows 0 and 1 are both the network guide, so 0 and 2 cover the two kinds.
        for (int i : {0, 2}) {
            const QString kind = i == 0 ? "network" : "taviro";
            QString shown;
            // QTextEdit and QPlainTextEdit are unrelated classes, so each needs its own search. If
            // neither is found, the text stays empty.
            if (auto* text = windows[i]->findChild<QTextEdit*>())
                shown = text->toPlainText();
            else if (auto* plain = windows[i]->findChild<QPlainTextEdit*>())
                shown = plain->toPlainText();
            QCOMPARE(shown.trimmed(), taviro::guide_text(kind).trimmed());
        }
        taviro::set_current_language("en");
    }
};

TAVIRO_TEST(QuickVersusUiTest)
#include "quick_versus_ui_test.moc"
