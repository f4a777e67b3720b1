/*
 * Drives the main window as a user would and checks titles, labels, message boxes, models and the
 * settings file on disk. AppFixture supplies the folders, the prepared dialog answers and the list
 * of boxes raised. There are two ways of starting: by default the load is done when start()
 * returns, while with AfterFirstPaint it begins to show only once the window is up, so those tests
 * must let events run. Files and settings that start-up should find have to be in place before
 * start() is called.
 */
#include "app_fixture.h"

#include "app/settings_file.h"
#include "catalogue/load_all.h"
#include "common/platform.h"
#include "common/row_table_model.h"
#include "common/text_codec.h"
#include "i18n/languages.h"
#include "i18n/translations.h"
#include "tournament/bracket_widget.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

using namespace taviro_test;

namespace {
// Resolves links and differing spellings so that two paths to one folder compare equal. Qt returns
// an empty string for a path that does not exist, so the folders compared should exist.
QString canonical(const QString& p) { return QFileInfo(p).canonicalFilePath(); }
const QString TITLE = QString::fromUtf8("Taviro Configurator for Windows by Quillmoor \u2013 v1.0");

// Every cell a table shows, row by row.
QList<QStringList> table_rows(const QTreeView* table)
{
    // Reads the text through the general model interface, so tables can be compared whatever model
    // class stands behind them. Only top-level rows are visited.
    const QAbstractItemModel* model = table->model();
    QList<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}
}

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void first_start_without_engine_or_settings()
    {
        AppFixture f({.with_engine = false, .program_in_engine = false});
        auto& app = f.start();
        QVERIFY(app.ws->base_path.isEmpty());
        QVERIFY(app.exe_display.isEmpty());
        QCOMPARE(f.find<QLabel>("sp_label")->text(), QString("(not loaded)"));
        QCOMPARE(f.window->windowTitle(), TITLE + "  [Quick Versus]");
        QCOMPARE(f.window->size(), QSize(1280, 850));
        QCOMPARE(f.window->minimumSize(), QSize(1000, 650));
        QVERIFY(f.dialogs.boxes.empty()); // the silent Load All did not run
        // Without an engine folder, merely starting must not leave a settings file beside the
        // program.
        QVERIFY(!QFileInfo::exists(QDir(f.program()).filePath("Taviro_Configurator.ini")));

        // Each of the two calls adds one box, so the indexes below follow the order of the calls.
        app.load_all();
        app.play_normal();
        QCOMPARE(f.dialogs.boxes.size(), size_t(2));
        QCOMPARE(f.dialogs.boxes[0].kind, QString("error"));
        QCOMPARE(f.dialogs.boxes[0].title, QString("Error"));
        QCOMPARE(f.dialogs.boxes[0].text, QString("Invalid folder"));
        // Play says that no folder is set (and offers Browse, answered No).
        QCOMPARE(f.dialogs.boxes[1].kind, QString("question"));
        QCOMPARE(f.dialogs.boxes[1].title, QString("No engine folder yet"));
    }

    void engine_in_the_program_folder_itself_is_found()
    {
        AppFixture f({.with_engine = true, .program_in_engine = false});
        // The engine file is put right beside the program, and the program's own folder must then
        // become the base path.
        f.program_dir.install_stand_in({}, "Taviro.exe");
        auto& app = f.start();
        QCOMPARE(canonical(app.ws->base_path), canonical(f.program_dir.path()));
        QCOMPARE(app.exe_display, QString("Taviro.exe"));
    }

    void saved_folder_that_vanished_keeps_the_detected_one()
    {
        // Both saved values are unusable: the folder does not exist and xx is not a known
        // language. Each must give way to what was detected rather than replace it.
        AppFixture f({.settings = "[General]\nTaviroFolder = /no/such/folder\nLanguage = xx\n"});
        auto& app = f.start();
        QCOMPARE(canonical(app.ws->base_path), canonical(f.engine()));
        QCOMPARE(app.exe_display, ENGINE_EXE);
        QCOMPARE(taviro::current_language(), QString("en")); // detected from en_US
    }

    void play_errors()
    {
        AppFixture f;
        auto& app = f.start();
        // The cases go from an engine file that is there but cannot be started, to one that is
        // missing, to a folder that is gone. The first is reported as an error, the second as a
        // question.
        make_unstartable(f.engine_dir.file(ENGINE_EXE));
        app.play_normal();
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().title, QString("Launch Error"));
        QVERIFY(!f.dialogs.single().text.isEmpty());

        f.dialogs.clear();
        QFile::remove(f.engine_dir.file(ENGINE_EXE));
        app.play_normal();
        QCOMPARE(f.dialogs.single().kind, QString("question"));
        QCOMPARE(f.dialogs.single().title, QString("Taviro.exe not found"));

        // The engine folder vanishes while the program runs.
        f.dialogs.clear();
        app.ws->base_path = f.engine_dir.file("gone");
        app.play_normal();
        app.load_all();
        // The first box belongs to Play and the second to Load All; only the text of the second is
        // checked.
        QCOMPARE(f.dialogs.boxes.size(), size_t(2));
        QCOMPARE(f.dialogs.boxes[1].text, QString("Invalid folder"));
    }

    void browse_takes_any_file_and_loads_all()
    {
        AppFixture f;
        auto& app = f.start();
        TempDir other;
        // The name matches neither of the Taviro names in the dialog's filter, to show that the
        // choice is not limited to them.
        const QString exe = other.install_stand_in({}, "engine.bin");
        // One answer is queued for one dialog. The second browse further down finds the queue used
        // up, which counts as cancelling.
        f.dialogs.open_file_answers.push_back(exe);
        app.browse_executable();
        QCOMPARE(canonical(app.ws->base_path), canonical(other.path()));
        QCOMPARE(app.exe_display, QString("engine.bin"));
        QCOMPARE(f.dialogs.single().title, QString("Load All"));
        QCOMPARE(f.dialogs.single().text, QString("Data loaded successfully."));
        QCOMPARE(f.dialogs.last_file_dialog.value(2), QString("Taviro (Taviro.exe Taviro);;All (*.*)"));
        // The settings file stays with the program, in the first engine folder, although the base
        // path has moved to the other one.
        const QByteArray settings = f.engine_dir.read("configurator/Taviro_Configurator.ini");
        QVERIFY(settings.contains("TaviroFolder = " + other.path().toUtf8()));

        f.dialogs.clear();
        app.browse_executable(); // cancelled: nothing happens
        QVERIFY(f.dialogs.boxes.empty());
    }

    void switching_pages_sets_title_and_highlight()
    {
        AppFixture f;
        auto& app = f.start();
        app.switch_tab("Characters");
        QCOMPARE(f.window->windowTitle(), TITLE + "  [Characters]");
        QVERIFY(app.page("Characters")->isVisibleTo(f.window.get()));
        QVERIFY(!app.page("Quick Versus")->isVisibleTo(f.window.get()));
        // The highlight is nothing but a colour in the button's style sheet, so a button that was
        // not chosen is checked too.
        QVERIFY(f.find<QPushButton>("nav_Characters")->styleSheet().contains("#3a7bd5"));
        QVERIFY(!f.find<QPushButton>("nav_Stages")->styleSheet().contains("#3a7bd5"));
        // An unknown page name falls back to the title of Quick Versus.
        QCOMPARE(taviro::page_title_key("nope"), QString("tab_quickversus"));
        app.switch_tab("Taviro Config.ini");
        QCOMPARE(f.window->windowTitle(), TITLE + "  [Taviro Config.ini]");
    }

    void tournament_bracket_is_redrawn_by_a_timer_after_the_page_is_shown()
    {
        AppFixture f;
        auto& app = f.start();
        auto* canvas = f.find<taviro::BracketCanvas>("bracket_canvas");
        QVERIFY(canvas);
        auto* timer = f.find<QWidget>("page_Tournament")->findChild<QTimer*>("bracket_redraw_timer");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 100);
        QVERIFY(timer->isSingleShot());
        // The spy is attached before the page is switched so that no timeout can be missed.
        QSignalSpy fired(timer, &QTimer::timeout);

        // The canvas is emptied first, so anything found on it later was drawn after the switch.
        canvas->set_items({});
        app.switch_tab("Tournament");
        QVERIFY(canvas->items().empty()); // not drawn by the switch itself
        QVERIFY(timer->isActive());
        QVERIFY(fired.wait(10000));
        QVERIFY(!canvas->items().empty());

        // Left before the timer fired: nothing is drawn.
        canvas->set_items({});
        app.switch_tab("Tournament");
        app.switch_tab("Characters");
        // The timer still fires after the page has been left. Waiting for that matters: checked
        // any earlier, an empty canvas would prove nothing, as the drawing might still be due.
        QVERIFY(fired.wait(10000));
        QVERIFY(canvas->items().empty());
    }

    void language_switch_relabels_and_is_saved()
    {
        AppFixture f;
        auto& app = f.start();
        // The widgets are looked up once and kept, so the checks also show that a language switch
        // changes the text of the existing buttons and does not replace them.
        auto* load_all = f.find<QPushButton>("btn_load_all");
        QCOMPARE(load_all->text(), QString("Load All"));
        QCOMPARE(f.find<QPushButton>("nav_Tournament")->text(), QString::fromUtf8("\U0001F3C6  Tournament"));

        auto pick = [&](const QString& code) { f.choose_language(code); };
        pick("es");
        QCOMPARE(load_all->text(), QString("Cargar todo"));
        QCOMPARE(f.find<QPushButton>("btn_save")->text(), QString("Guardar"));
        QCOMPARE(f.window->windowTitle(), TITLE + QString::fromUtf8("  [Versus rápido]"));
        QCOMPARE(f.find<QLabel>("flag_label")->text(), QString("[ES]"));
        // The flag is a picture beside the badge (Windows draws none).
        auto* flag = f.find<QLabel>("flag_picture");
        // On Windows the picture must be missing and its label hidden, elsewhere the other way
        // round. The accessible name is set in both cases.
        QCOMPARE(flag->pixmap().isNull(), taviro::platform::WINDOWS);
        QCOMPARE(flag->isHidden(), taviro::platform::WINDOWS);
        QCOMPARE(flag->accessibleName(), QString::fromUtf8("español  [ES]"));
        pick("it");
        QCOMPARE(load_all->text(), QString("Carica tutto"));
        QCOMPARE(f.find<QPushButton>("nav_Tournament")->text(), QString::fromUtf8("\U0001F3C6  Torneo"));
        // Brazilian and European Portuguese are separate choices; going from one to the other must
        // not end at the same code.
        pick("pt-BR");
        QCOMPARE(taviro::current_language(), QString("pt-BR"));
        pick("pt");
        QCOMPARE(taviro::current_language(), QString("pt"));
        // The line end is part of the search, because Language = pt alone would also be found in a
        // line reading Language = pt-BR.
        QVERIFY(f.engine_dir.read("configurator/Taviro_Configurator.ini").contains(QByteArray("Language = pt") + taviro::NEWLINE));

        // A set screenpack name survives a switch.
        auto* screenpack = f.find<QLabel>("sp_label");
        f.find<taviro::TopBar>("top_bar")->set_screenpack_name("My Pack");
        pick("ja");
        QCOMPARE(screenpack->text(), QString("My Pack"));
        // An empty name brings back the placeholder, in the language now in use.
        f.find<taviro::TopBar>("top_bar")->set_screenpack_name(QString());
        QCOMPARE(screenpack->text(), QString::fromUtf8("(未読込)"));
    }

    void settings_file_language_wins_over_the_system()
    {
        // The system locale and the file name different languages, so the Japanese label can only
        // come from the file.
        AppFixture f({.locale = "ru_RU", .settings = "[General]\nLanguage = ja\n"});
        f.start();
        QCOMPARE(taviro::current_language(), QString("ja"));
        QCOMPARE(f.find<QPushButton>("btn_play")->text(), QString::fromUtf8("プレイ"));
    }

    void start_up_rewrites_the_settings_file_with_the_exact_layout()
    {
        // Of the three stage lines only the first survives: ./stages\dojo.def becomes
        // stages/dojo.def, while the line with an empty key and the one with an empty name are
        // dropped.
        AppFixture f({.settings = "[ScreenPack]\nCurrent = data/system.def\nLifeBar = data/fight.def\n"
                                  "[StageNames]\n./stages\\dojo.def = Dojo\n = empty key\nx = \n"});
        auto& app = f.start();
        QCOMPARE(f.find<QLabel>("current_motif")->text(), QString("data  (data/system.def)"));
        QCOMPARE(f.find<QLabel>("default_motif")->text(), QString("(none)"));
        QCOMPARE(app.ws->stage_name_overrides.value("stages/dojo.def"), QString("Dojo"));
        QCOMPARE(app.ws->stage_name_overrides.size(), size_t(1));
        // No roster file was read: the stored names are kept.
        const QByteArray nl = taviro::NEWLINE;
        // Start-up fills in the detected folder and language, which the old file did not have, and
        // writes the stage under its normalised key. No MatchWindow section follows, as that
        // switch is off.
        const QByteArray expected = "[General]" + nl + "TaviroFolder = " + app.ws->base_path.toUtf8() + nl + "Language = en" + nl + nl
            + "[ScreenPack]" + nl + "Current = data/system.def" + nl + "Default = " + nl + "LifeBar = data/fight.def" + nl + nl
            + "[CharacterNames]" + nl + nl + "[StageNames]" + nl + "stages/dojo.def = Dojo" + nl + nl
            // A file without the record of given names counts every stored name as given.
            + "[GivenNames]" + nl + "stage:stages/dojo.def = 1" + nl + nl;
        QCOMPARE(f.engine_dir.read("configurator/Taviro_Configurator.ini"), expected);
    }

    void deferred_start_up_load_gives_the_same_result()
    {
        // Both fixtures get the same files, and before start(), since start-up is what reads them.
        // The roster mixes a full path with a stage, a bare name without a def file, and an extra
        // stage that repeats the first one.
        auto prepare = [](AppFixture& f) {
            f.engine_dir.write("data/select.def", "[Characters]\nchars/a/a.def, stages/s.def\nb\n\n[ExtraStages]\nstages/s.def\n");
            f.engine_dir.write("chars/a/a.def", "[Info]\nname = \"Alpha\"\n");
            f.engine_dir.write("stages/s.def", "[Info]\nname = \"Stage S\"\n");
            f.engine_dir.write("data/system.def", "[Info]\nname = \"Motif\"\n");
            f.engine_dir.write("sound/theme.mp3", "x");
        };
        // The Tournament page's rows, built once the window has been painted.
        const auto participant_rows = [](const AppFixture& fixture) {
            return fixture.find<QWidget>("page_Tournament")->findChildren<QComboBox*>(QRegularExpression("^slot_combo_")).size();
        };
        // This fixture loads before start() returns and serves as the reference for the deferred
        // one.
        AppFixture now;
        prepare(now);
        auto& a = now.start();
        AppFixture later({.load = taviro::StartUpLoad::AfterFirstPaint});
        prepare(later);
        auto& b = later.start();
        // start() has returned, but the window has not been shown yet, so the load is not finished
        // and the table is still empty.
        QVERIFY(!b.start_up_complete);
        QCOMPARE(b.ws->roster->char_model()->rowCount(), 0);
        // Only the page on show is built before the first paint.
        QVERIFY(later.window->findChild<QWidget*>("page_QuickVersus"));
        for (const char* page : {"page_Characters", "page_Stages", "page_ScreenPacks", "page_Config", "page_Tournament"})
            QVERIFY2(!later.window->findChild<QWidget*>(page), page);
        later.window->show();
        QTRY_VERIFY(b.start_up_complete);
        QCOMPARE(b.ws->roster->char_model()->rows(), a.ws->roster->char_model()->rows());
        QCOMPARE(b.ws->roster->stage_model()->rows(), a.ws->roster->stage_model()->rows());
        QCOMPARE(table_rows(later.find<QTreeView>("sp_tree")), table_rows(now.find<QTreeView>("sp_tree")));
        QCOMPARE(b.ws->char_launch_map, a.ws->char_launch_map);
        QCOMPARE(b.ws->char_choices_model->stringList(), a.ws->char_choices_model->stringList());
        // The number is fixed here because the comparison below would also pass if both pages had
        // no rows at all.
        QCOMPARE(participant_rows(now), 20);
        // This one is awaited because the rows may appear only after start_up_complete is already
        // set.
        QTRY_COMPARE(participant_rows(later), participant_rows(now));
        auto items = [](QComboBox* box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        QCOMPARE(items(later.find<QComboBox>("music_combo")), items(now.find<QComboBox>("music_combo")));
        QVERIFY(later.dialogs.boxes.empty());
    }

    void a_slow_folder_fills_the_tables_after_the_window_shows()
    {
        // The listing is held back until the test lets it go: the window is
        // painted and live meanwhile, says it is reading, and nothing that
        // writes or launches can be pressed.
        // Declared before the fixture: a failing check still lets the
        // reading go before the program waits for it on the way out.
        struct Gate {
            std::promise<void> release;
            bool released = false;
            void open()
            {
                // Both the test and the destructor call open(), and a second set_value on the same
                // promise would throw std::future_error. The flag makes the later call do nothing.
                if (!std::exchange(released, true))
                    release.set_value();
            }
            ~Gate()
            {
                open();
                taviro::set_read_ahead_gate({});
            }
        } gate;
        // A shared future can be copied and waited on repeatedly, which keeps the lambda copyable.
        // Once the promise is set, further waits return at once. The hook is installed before
        // start() so that it catches the first reading.
        taviro::set_read_ahead_gate([held = gate.release.get_future().share()] { held.wait(); });
        AppFixture f({.load = taviro::StartUpLoad::AfterFirstPaint});
        f.engine_dir.write("data/select.def", "[Characters]\nkfm\n\n[ExtraStages]\nstages/s.def\n");
        f.engine_dir.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
        f.engine_dir.write("stages/s.def", "[Info]\nname = \"Stage S\"\n");
        auto& app = f.start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Every page is built after the first paint, while the folder is still held back.
        QTRY_VERIFY(f.window->findChild<QWidget*>("page_Characters"));
        // Events run for a while longer, so that a load which wrongly finished without the folder
        // would show itself before the checks that follow.
        QTest::qWait(50);
        QVERIFY(app.ws->reading());
        QVERIFY(!app.start_up_complete);
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 0);
        QVERIFY(f.find<QLabel>("reading_notice")->isVisible());
        for (const char* button : {"btn_save", "btn_load_all", "btn_start", "btn_preview"})
            QVERIFY2(!f.find<QPushButton>(button)->isEnabled(), button);
        QVERIFY(!f.find<QWidget>("page_Characters")->isEnabled());
        // Ctrl+S does not write from the half-read folder either.
        QVERIFY(!app.save_all());
        QVERIFY(f.dialogs.boxes.empty());
        // The window still answers: switching pages works while reading.
        f.find<QPushButton>("nav_Characters")->click();
        QCOMPARE(app.current_tab(), QString("Characters"));

        // The reading's end is taken up as it comes, not at the window's next
        // look (a timer, which only the event loop fires): posted events alone
        // finish the start-up.
        QSignalSpy loads(app.ws->roster, &taviro::Roster::changed);
        gate.open();
        // A plain QTRY_VERIFY would run the event loop and with it the timers, which would hide a
        // missing posted event. The loop delivers posted events only, and the deadline keeps a
        // failure from hanging the test.
        QDeadlineTimer deadline(10000);
        while (!app.start_up_complete && !deadline.hasExpired()) {
            QCoreApplication::sendPostedEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QVERIFY(app.start_up_complete);
        // The look that was still due finds it done, and reads nothing again.
        const int after_load = int(loads.size());
        QTest::qWait(50);
        QCOMPARE(int(loads.size()), after_load);
        QVERIFY(!app.ws->reading());
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 1);
        // The roster line says just kfm; the name comes from chars/kfm/kfm.def, so the def files
        // have been read by now as well.
        QCOMPARE(app.ws->roster->char_model()->row(0).first(), QString("Kung Fu Man"));
        QCOMPARE(app.ws->roster->stage_model()->rowCount(), 1);
        QVERIFY(!f.find<QLabel>("reading_notice")->isVisible());
        for (const char* button : {"btn_save", "btn_load_all", "btn_start", "btn_preview"})
            QVERIFY2(f.find<QPushButton>(button)->isEnabled(), button);
        QVERIFY(f.find<QWidget>("page_Characters")->isEnabled());
        QVERIFY(f.dialogs.boxes.empty());
    }

    void start_up_reads_the_folder_its_settings_name_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("the folder it sits in") << false;
        QTest::newRow("another engine folder") << true;
    }
    void start_up_reads_the_folder_its_settings_name()
    {
        // Start-up begins reading the folder the program sits in before the
        // settings file is read; the names stored there still win, and a
        // settings file naming another folder is followed.
        QFETCH(bool, elsewhere);
        TempDir other;
        other.install_stand_in();
        AppFixture f({.load = taviro::StartUpLoad::AfterFirstPaint});
        // Both folders hold the same roster, and only the name inside kfm.def tells them apart.
        // The first row thus shows which folder was really read, even if base_path is right.
        for (const TempDir* engine : {&f.engine_dir, &other}) {
            const QByteArray who = engine == &other ? "other" : "here";
            engine->write("data/select.def", "[Characters]\nkfm\nstored\n");
            engine->write("chars/kfm/kfm.def", "[Info]\nname = \"KFM " + who + "\"\n");
            engine->write("chars/stored/stored.def", "[Info]\nname = \"In the file\"\n");
        }
        // No record of given names is set, so the stored name counts as given and must win over
        // the text In the file.
        taviro::SettingsValues v;
        v.engine_folder = elsewhere ? other.path() : f.engine();
        v.char_names.set("stored", "Stored name");
        // The settings are filled in only now because they hold the path of the fixture's own
        // engine folder. They must be set before start().
        f.options.settings = taviro::write_settings(v, "\n");
        auto& app = f.start();
        f.window->show();
        QTRY_VERIFY(app.start_up_complete);
        QCOMPARE(app.ws->base_path, elsewhere ? other.path() : f.engine());
        QCOMPARE(app.ws->roster->char_model()->rowCount(), 2);
        QCOMPARE(app.ws->roster->char_model()->row(0).first(), QString(elsewhere ? "KFM other" : "KFM here"));
        QCOMPARE(app.ws->roster->char_model()->row(1).first(), QString("Stored name"));
        QVERIFY(f.dialogs.boxes.empty());
    }

    void save_reports_a_write_failure_instead_of_success()
    {
        AppFixture f;
        f.engine_dir.write("data/select.def", "[Characters]\n"); // else Save says that none was written
        auto& app = f.start();
        // The same click succeeds first, so the error later can only come from the blocked
        // settings file.
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QCOMPARE(f.dialogs.single().text, QString("All changes saved"));

        f.dialogs.clear();
        const QString settings = f.engine_dir.file("configurator/Taviro_Configurator.ini");
        // The file has to go first, as a folder cannot be created under a name that a file still
        // holds.
        QFile::remove(settings);
        QDir().mkpath(settings); // a folder where the file should be
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("error"));
        QCOMPARE(f.dialogs.single().title, QString("Error"));
        // The message must name the file that could not be written, not just say that saving
        // failed.
        QVERIFY(f.dialogs.single().text.contains("Taviro_Configurator.ini"));
    }
};

TAVIRO_TEST(ShellTest)
#include "shell_ui_test.moc"
