#include "app_fixture.h"

#include "app/engine_launch.h"
#include "i18n/netplay_guides.h"
#include "i18n/translations.h"
#include "versus/player_slot_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace taviro_test;
using taviro::PlayerSlot;

namespace {

const QStringList RESOLUTION = {"-width", "1280", "-height", "720", "-windowed"};

// Two characters and two stages, one of them with its own music.
void write_roster(const TempDir& engine)
{
    engine.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\nchars/ryu/ryu.def\n\n"
                                    "[ExtraStages]\nstages/dojo.def\nstages/quiet.def\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/ryu/ryu.def", "[Info]\nname = \"Ryu Hoshi\"\n");
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n[Music]\nbgmusic = \"sound\\dojo.mp3\"\n");
    engine.write("stages/quiet.def", "[Info]\nname = \"Quiet Field\"\n");
    engine.write("sound/b.ogg", "x");
    engine.write("sound/A.mp3", "x");
    engine.write("sound/sub/c.WAV", "x");
}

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
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

std::vector<bool> visible_slots(const taviro::TaviroConfigurator& app)
{
    std::vector<bool> out;
    for (QFrame* frame : app.slot_frames)
        out.push_back(!frame->isHidden());
    return out;
}

} // namespace

class QuickVersusUiTest : public QObject {
    Q_OBJECT
private slots:
    void page_starts_in_single_with_empty_boxes()
    {
        AppFixture f;
        auto& app = f.start();
        QCOMPARE(app.p_slots.size(), size_t(8));
        const int players[] = {1, 3, 5, 7, 2, 4, 6, 8};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(app.p_slots[i]->player(), players[i]);
            QCOMPARE(app.p_slots[i]->char_var(), QString());
            QCOMPARE(app.p_slots[i]->parentWidget(), i < 4 ? app.team1 : app.team2);
        }
        QCOMPARE(visible_slots(app), std::vector<bool>({true, false, false, false, true, false, false, false}));
        QCOMPARE(app.team_mode_var(), QString("Single"));
        QCOMPARE(app.diff_var(), QString("4"));
        QCOMPARE(app.rounds_var(), QString("2"));
        QCOMPARE(app.time_var(), QString("99"));
        QCOMPARE(app.music_var(), QString("(default / stage)"));
        QCOMPARE(app.team1->title(), QString("  Team 1 (P1, P3, P5, P7)  "));
        QVERIFY(app.music_chk->isChecked() && app.sound_chk->isChecked() && app.joy_chk->isChecked() && app.lifebars_chk->isChecked());

        // The network box is shown, disabled and cannot be ticked.
        QVERIFY(!app.network_cb->isEnabled());
        QTest::mouseClick(app.network_cb, Qt::LeftButton);
        QVERIFY(!app.network_cb->isChecked());
    }

    void team_mode_layout_round_trip()
    {
        AppFixture f;
        auto& app = f.start();
        app.team_mode_combo->setCurrentText("Tag");
        QCOMPARE(visible_slots(app), std::vector<bool>(8, true));
        for (int i : {1, 2, 3, 5, 6, 7})
            QVERIFY(!app.p_slots[i]->enabled_flag());

        app.p_slots[1]->enabled_chk->click(); // P3
        QVERIFY(app.p_slots[1]->enabled_flag());
        app.team_mode_combo->setCurrentText("Single");
        QVERIFY(app.slot_frames[1]->isHidden());
        QVERIFY(!app.p_slots[1]->enabled_flag());
        app.team_mode_combo->setCurrentText("Simul");
        QVERIFY(!app.slot_frames[1]->isHidden());
        QVERIFY(!app.p_slots[1]->enabled_flag());
        QVERIFY(app.p_slots[0]->enabled_flag() && app.p_slots[4]->enabled_flag());
        QVERIFY(!app.p_slots[0]->enabled_chk); // P1 and P2 have no box to clear
    }

    void new_match_resets_all_but_difficulty_rounds_sound_and_joystick()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        app.team_mode_combo->setCurrentText("Simul");
        for (int i : {0, 1, 4, 5}) {
            PlayerSlot* slot = app.p_slots[i];
            slot->set_enabled_flag(true);
            slot->set_char_var("Kung Fu Man");
            slot->life->set_text("500");
            slot->power->set_text("100");
            slot->color->setEditText("4");
            slot->cpu_chk->setChecked(true);
        }
        app.diff_spin->set_text("7");
        app.rounds_combo->setEditText("3");
        app.time_combo->setEditText("60");
        app.stage_combo->setEditText("stages/dojo.def");
        for (QCheckBox* c : {app.music_chk, app.sound_chk, app.joy_chk, app.lifebars_chk})
            c->setChecked(false);
        app.music_combo->setEditText("sound/b.ogg");

        f.find<QPushButton>("btn_new_match")->click();

        QCOMPARE(app.team_mode_var(), QString("Single"));
        QCOMPARE(visible_slots(app), std::vector<bool>({true, false, false, false, true, false, false, false}));
        for (size_t i = 0; i < 8; ++i) {
            PlayerSlot* slot = app.p_slots[i];
            QCOMPARE(slot->char_var(), QString("(select character)"));
            QCOMPARE(slot->life_var(), QString("1000"));
            QCOMPARE(slot->power_var(), QString("3000"));
            QCOMPARE(slot->color_var(), QString("auto"));
            QVERIFY(!slot->computer());
            QCOMPARE(slot->enabled_flag(), i == 0 || i == 4);
        }
        QCOMPARE(app.stage_var(), QString());
        QCOMPARE(app.time_var(), QString("99"));
        QVERIFY(app.lifebars_chk->isChecked() && app.music_chk->isChecked());
        QCOMPARE(app.music_var(), QString("(default / stage)"));
        QCOMPARE(items(app.music_combo).size(), 4);
        QCOMPARE(app.diff_var(), QString("7"));
        QCOMPARE(app.rounds_var(), QString("3"));
        QVERIFY(!app.sound_chk->isChecked() && !app.joy_chk->isChecked());
    }

    void typed_spin_box_text_is_kept_and_arrows_stay_in_range()
    {
        AppFixture f;
        auto& app = f.start();
        taviro::FreeSpinBox* life = app.p_slots[0]->life;
        life->set_text(QString());
        QTest::keyClicks(life, "abc");
        QCOMPARE(life->text(), QString("abc"));
        life->stepBy(1); // unreadable text steps from the initial value
        QCOMPARE(life->text(), QString("1100"));
        life->stepBy(-1000);
        QCOMPARE(life->text(), QString("100"));
        app.diff_spin->set_text("12");
        QCOMPARE(app.diff_var(), QString("12"));
        app.diff_spin->stepBy(1);
        QCOMPARE(app.diff_var(), QString("8"));
    }

    void start_launches_the_engine_with_the_page_state()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        app.ws->active_motif_path = QStringLiteral("data/sp/system.def");
        app.p_slots[0]->set_char_var("Kung Fu Man");
        app.p_slots[4]->set_char_var(" Typed Name ");
        app.p_slots[0]->cpu_chk->setChecked(true);
        app.p_slots[0]->color->setEditText(" 03 ");
        app.p_slots[4]->life->set_text("abc");
        app.p_slots[4]->power->set_text("0");
        app.p_slots[1]->set_char_var("Ryu Hoshi"); // hidden optional slot: ignored
        app.diff_spin->set_text("6.7");
        app.stage_combo->setEditText("random");
        app.rounds_combo->setEditText("3");
        app.time_combo->setEditText(" 60");

        f.find<QPushButton>("btn_start")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        const Launch launch = read_launches(f.engine())[0];
        QCOMPARE(launch.args, QStringList({"-r", "data/sp/system.def", "-p1", "chars/kfm/kfm.def", "-p2", "Typed Name",
                                           "-p1.ai", "6", "-p1.pal", "3", "-p1.life", "1000", "-p1.lifeMax", "1000",
                                           "-p1.power", "3000", "-p2.life", "1000", "-p2.lifeMax", "1000", "-p2.power", "0",
                                           "-rounds", "3"}) + RESOLUTION);
        QCOMPARE(canonical(launch.cwd), canonical(f.engine()));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
        QCOMPARE(app.p_slots[0]->char_var(), QString("Kung Fu Man")); // the page keeps its values
    }

    void start_in_tag_takes_players_by_number_and_the_picked_stage()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        app.ws->active_motif_path.reset();
        app.team_mode_combo->setCurrentText("Tag");
        app.p_slots[0]->set_char_var("Kung Fu Man");
        app.p_slots[4]->set_char_var("(select character)");
        app.p_slots[5]->enabled_chk->click(); // P4
        app.p_slots[5]->set_char_var("Ryu Hoshi");
        app.p_slots[1]->set_char_var("Ryu Hoshi"); // P3 filled but not ticked
        pick(app.stage_combo, "Quiet Field  |  stages/quiet.def");
        for (QCheckBox* c : {app.music_chk, app.sound_chk, app.joy_chk, app.lifebars_chk})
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
            auto& app = f.start();
            QFile::remove(f.engine_dir.file(ENGINE_EXE));
            f.find<QPushButton>("btn_start")->click(); // checked before the players
            QCOMPARE(f.dialogs.single().kind, QString("question")); // offers Browse
            QCOMPARE(f.dialogs.single().title, QString("Taviro.exe not found"));
            f.dialogs.clear();
            app.stage_combo->setEditText("stages/x.def");
            f.find<QPushButton>("btn_preview")->click();
            QCOMPARE(f.dialogs.boxes.size(), size_t(0)); // Preview without engine: silent
        }
        {
            AppFixture f;
            auto& app = f.start();
            app.p_slots[0]->set_char_var("Kung Fu Man");
            app.p_slots[4]->set_char_var(taviro::t("select_character"));
            f.find<QPushButton>("btn_start")->click();
            QCOMPARE(f.dialogs.single().kind, QString("warning"));
            QCOMPARE(f.dialogs.single().title, QString("Quick Versus"));
            QCOMPARE(f.dialogs.single().text, QString("Select at least 2 characters"));
            QVERIFY(!QFileInfo::exists(f.engine_dir.file("launches.log")));
        }
        {
            // An engine that cannot be started: START and Preview both say so.
            AppFixture f;
            auto& app = f.start();
            make_unstartable(f.engine_dir.file(ENGINE_EXE));
            app.p_slots[0]->set_char_var("A");
            app.p_slots[4]->set_char_var("B");
            app.stage_combo->setEditText("stages/x.def");
            for (const char* button : {"btn_start", "btn_preview"}) {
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
        app.ws->active_motif_path = QStringLiteral("data/sp/system.def");
        for (const char* none : {"", "  ", "random"}) {
            f.dialogs.clear();
            app.stage_combo->setEditText(none);
            f.find<QPushButton>("btn_preview")->click();
            QCOMPARE(f.dialogs.single().title, QString("Preview"));
            QCOMPARE(f.dialogs.single().text, QString("Select a stage first"));
        }
        f.dialogs.clear();
        f.find<QPushButton>("btn_random")->click();
        QCOMPARE(app.stage_var(), QString("random"));
        app.stage_combo->setEditText("Moonlit Dojo  |  stages/dojo.def ");
        f.find<QPushButton>("btn_preview")->click();
        QVERIFY(wait_for_launches(f.engine(), 1));
        const Launch launch = read_launches(f.engine())[0];
        QCOMPARE(launch.args, QStringList({"kfm", "kfm", "-s", "stages/dojo.def"}) + RESOLUTION);
        QCOMPARE(canonical(launch.cwd), canonical(f.engine()));
        QCOMPARE(f.dialogs.boxes.size(), size_t(0));
    }

    void music_list_follows_sound_files_stage_music_and_browse()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        auto& app = f.start();
        const QStringList files{"(default / stage)", "sound/A.mp3", "sound/b.ogg", "sound/sub/c.WAV"};
        QCOMPARE(items(app.music_combo), files);

        // Picking a stage with music shows it at position 1 and chooses it.
        pick(app.stage_combo, "Moonlit Dojo  |  stages/dojo.def");
        QCOMPARE(app.music_var(), QString("(stage) sound/dojo.mp3"));
        QCOMPARE(app.music_combo->itemText(1), QString("(stage) sound/dojo.mp3"));
        QCOMPARE(app.resolve_music_for_launch().value(), QString("sound/dojo.mp3"));
        // A second stage leaves an explicit choice alone; Random does nothing.
        pick(app.stage_combo, "Quiet Field  |  stages/quiet.def");
        QCOMPARE(app.music_var(), QString("(stage) sound/dojo.mp3"));
        f.find<QPushButton>("btn_random")->click();
        QCOMPARE(app.music_var(), QString("(stage) sound/dojo.mp3"));

        // Back to the default: a stage without music keeps the default entry.
        app.refresh_music_list(true);
        pick(app.stage_combo, "Quiet Field  |  stages/quiet.def");
        QCOMPARE(app.music_var(), QString("(default / stage)"));
        QCOMPARE(items(app.music_combo), files);

        // A chosen sound file survives page switches and stage picks.
        pick(app.music_combo, "sound/b.ogg");
        pick(app.stage_combo, "Moonlit Dojo  |  stages/dojo.def");
        app.switch_tab("Characters");
        app.switch_tab("Quick Versus");
        QCOMPARE(app.music_var(), QString("sound/b.ogg"));

        // Browse: cancel changes nothing; inside the engine folder gives a
        // relative entry; outside gives the full path until the page returns.
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(f.dialogs.last_file_dialog.value(0), QString("Select music"));
        QCOMPARE(canonical(f.dialogs.last_file_dialog.value(1)), canonical(f.engine_dir.file("sound")));
        QVERIFY(f.dialogs.last_file_dialog.value(2).startsWith("Audio (*.mp3 *.ogg *.wav *.MP3 *.OGG *.WAV);;MP3 (*.mp3)"));
        QCOMPARE(app.music_var(), QString("sound/b.ogg"));
        f.dialogs.open_file_answers.push_back(f.engine_dir.write("extra/theme.ogg", "x"));
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(app.music_var(), QString("extra/theme.ogg"));
        TempDir outside;
        const QString far = outside.write("far.mp3", "x");
        f.dialogs.open_file_answers.push_back(far);
        f.find<QPushButton>("btn_music_browse")->click();
        QCOMPARE(canonical(app.music_var()), canonical(far));
        QCOMPARE(app.music_combo->itemText(app.music_combo->count() - 1), app.music_var());
        app.switch_tab("Stages");
        app.switch_tab("Quick Versus");
        QCOMPARE(app.music_var(), QString("(default / stage)"));
        app.music_chk->setChecked(false);
        QVERIFY(!app.resolve_music_for_launch().has_value());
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
            QWidget* widget = app.w.value(name);
            QVERIFY2(widget, name);
            const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                               : qobject_cast<QAbstractButton*>(widget)->text();
            QCOMPARE(text, taviro::t(key));
        }
        QCOMPARE(app.team2->title(), taviro::t("team2"));
        QCOMPARE(app.network_cb->text(), taviro::t("network"));
        QCOMPARE(app.p_slots[7]->life_lbl->text(), taviro::t("life"));
        QCOMPARE(app.p_slots[7]->cpu_chk->text(), taviro::t("cpu"));
        QCOMPARE(app.p_slots[7]->name(), QString("P8"));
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
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows[0]->windowTitle(), taviro::t("network_guide"));
        QCOMPARE(windows[2]->windowTitle(), taviro::t("taviro_netplay_guide"));
        QVERIFY(f.window->isEnabled());
        for (int i : {0, 2}) {
            const QString kind = i == 0 ? "network" : "taviro";
            QString shown;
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
