/*
 * Runs the program's window on an engine folder prepared by the test and checks how the video
 * settings travel between save/config.ini, save/config.json and the combo boxes. Files meant for
 * the first read are written before start(), which is when the page takes its values. The tests
 * then work the boxes and buttons by object name and compare what is shown, the messages collected
 * in f.dialogs and the bytes on disk. A leading '*' in the window title is the sign of an unsaved
 * edit.
 */
#include "app_fixture.h"

#include "common/text_codec.h"
#include "engine_config/video_settings_page.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;

namespace {

// For expected files that the program creates itself, which use the platform's line ends. Files
// that existed before keep their own and are compared without this.
QByteArray native_lines(QByteArray text)
{
    return text.replace("\n", taviro::NEWLINE);
}

// The success message: every file written, config.json only when it was.
QString saved_text(const AppFixture& f, bool json_written = false)
{
    // The paths get native separators as in the message, so the comparison also holds where the
    // separator is a backslash. There is no final line break, which the endsWith() check on failed
    // saves depends on.
    QString text = QStringLiteral("Saved to:\n") + QDir::toNativeSeparators(QDir(f.engine()).filePath("save/config.ini"));
    if (json_written)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(QDir(f.engine()).filePath("save/config.json"));
    return text;
}

// Lists the texts in box order, so a comparison also catches an extra entry that is doubled or in
// the wrong place.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class ConfigPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and data row, even a failed one. The language outlives a
    // fixture, and a failing check returns early, so a reset at the end of a test could be skipped
    // and later English texts would not match.
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); }

    // The yes/no values read in the player's language, and follow a switch;
    // what is compared and written is the engine's word, so a save writes the
    // same files in every language.
    void yes_no_values_are_shown_in_the_language_and_written_as_the_engines()
    {
        QByteArray english_ini;
        // English runs first and its file becomes the reference for the Russian round. Each round
        // has its own fixture and thus starts from the same files.
        for (const QString language : {QStringLiteral("en"), QStringLiteral("ru")}) {
            AppFixture f;
            f.engine_dir.write("save/config.ini", "[Video]\nFullscreen = 1\nVSync = 0\n");
            f.start();
            f.choose_language(language);
            auto* fullscreen = f.find<QComboBox>("cfg_Fullscreen");
            auto* stretched = f.find<QComboBox>("cfg_Stretched");
            if (language == u"ru") {
                QCOMPARE(items(fullscreen), QStringList({QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
                QCOMPARE(fullscreen->currentText(), QString::fromUtf8("Да"));
                // An option that is off is not worded alike everywhere: VSync reads as disabled,
                // where Fullscreen offers yes and no.
                QCOMPARE(f.find<QComboBox>("cfg_VSync")->currentText(), QString::fromUtf8("Выключено"));
                QCOMPARE(f.find<QComboBox>("cfg_RenderMode")->currentText(), QString("OpenGL 3.3"));
            }
            // The item data keeps the English word whatever text is shown, and comparing and
            // saving build on it.
            QCOMPARE(fullscreen->currentData().toString(), QString("Yes"));
            // Choosing a language rewrites the texts in the boxes but must not count as an edit.
            QVERIFY(!f.window->windowTitle().startsWith('*'));
            // Picked by data, since the shown text depends on the language. Stretched is missing
            // from the file, so it starts at the built-in yes and this is a real change.
            stretched->setCurrentIndex(stretched->findData(QStringLiteral("No")));
            QVERIFY(f.window->windowTitle().startsWith('*'));
            if (language == u"ru") {
                // Switches again with an edit pending: the new texts must appear without losing
                // the choice of "No" or its unsaved mark.
                f.choose_language(QStringLiteral("ja"));
                QCOMPARE(stretched->currentText(), QString::fromUtf8("いいえ"));
                QCOMPARE(fullscreen->currentText(), QString::fromUtf8("はい"));
                QVERIFY(f.window->windowTitle().startsWith('*'));
            }
            f.find<QPushButton>("cfg_save")->click();
            const QByteArray ini = f.engine_dir.read("save/config.ini");
            // The words go back to digits on saving: Yes is written as 1, No and Disabled as 0.
            QVERIFY2(ini.contains("Fullscreen = 1") && ini.contains("VSync = 0") && ini.contains("Stretched = 0"), ini.constData());
            if (english_ini.isEmpty())
                english_ini = ini;
            else
                QCOMPARE(ini, english_ini);
        }
    }

    void save_right_after_start_writes_the_initial_values()
    {
        AppFixture f;
        // No settings files were prepared, so the page holds its built-in values and Save has to
        // create both files.
        f.start();
        f.find<QPushButton>("cfg_save")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("info"));
        QCOMPARE(box.title, QString("Config"));
        QCOMPARE(box.text, saved_text(f, true));
        QCOMPARE(f.engine_dir.read("save/config.ini"),
                 native_lines("[Video]\nRenderMode = OpenGL 3.3\nGameWidth = 1280\nGameHeight = 720\nFullscreen = 0\nVSync = 1\n"
                              "KeepAspect = 1\nStretched = 1\nMSAA = 0\nWindowedBorderless = 0\nBorderless = 0\n\n"));
        // Has the same options in the same order as the ini file, but typed: switches are true or
        // false instead of 1 or 0, and numbers stand without quotes. Unlike the ini text, it ends
        // without a line break.
        QCOMPARE(f.engine_dir.read("save/config.json"),
                 native_lines("{\n  \"Video\": {\n    \"RenderMode\": \"OpenGL 3.3\",\n    \"GameWidth\": 1280,\n    \"GameHeight\": 720,\n"
                              "    \"Fullscreen\": false,\n    \"VSync\": true,\n    \"KeepAspect\": true,\n    \"Stretched\": true,\n"
                              "    \"MSAA\": 0,\n    \"WindowedBorderless\": false,\n    \"Borderless\": false\n  }\n}"));
    }

    void values_not_offered_are_shown_and_written_back_unchanged()
    {
        AppFixture f;
        // None of these four values is among the entries the boxes offer, and "lots" is not even a
        // number.
        f.engine_dir.write("save/config.ini", "[Video]\nGameWidth = 800\nMSAA = lots\nRenderMode = OpenGL 3.2\nStretched = 2\n");
        // These two options are absent from the ini file, so the page can know them only from
        // here.
        f.engine_dir.write("save/config.json", "{\"Video\": {\"VSync\": false, \"Fullscreen\": true}}");
        f.start();
        auto* width = f.find<QComboBox>("cfg_GameWidth");
        auto* height = f.find<QComboBox>("cfg_GameHeight");
        auto* render = f.find<QComboBox>("cfg_RenderMode");
        height->setCurrentText("1080"); // picked by the user, absent from the files
        QCOMPARE(f.find<taviro::VideoSettingsPage>("page_Config")->values().value("GameHeight"), QString("1080"));
        const QStringList offered_widths = {"640", "960", "1280", "1600", "1920", "2560"};
        f.find<QPushButton>("cfg_load")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.title, QString("Config"));
        QCOMPARE(box.text, QString("Settings loaded from save folder."));
        QCOMPARE(width->currentText(), QString("800"));
        // The odd value is shown through an added list entry; the box must not become a free text
        // field for it.
        QVERIFY(!width->isEditable());
        // Neither file has GameHeight, so Load leaves the user's unsaved pick alone instead of
        // going back to the built-in 720.
        QCOMPARE(height->currentText(), QString("1080"));
        QCOMPARE(f.find<QComboBox>("cfg_MSAA")->currentText(), QString("lots"));
        QCOMPARE(render->currentText(), QString("OpenGL 3.2"));
        // The value 2 is neither on nor off, so it is shown as it stands and not turned into Yes
        // or No.
        QCOMPARE(f.find<QComboBox>("cfg_Stretched")->currentText(), QString("2"));
        QCOMPARE(f.find<QComboBox>("cfg_VSync")->currentText(), QString("Disabled"));
        QCOMPARE(f.find<QComboBox>("cfg_Fullscreen")->currentText(), QString("Yes"));

        // A second Load shows the same, with one extra entry at most.
        f.find<QPushButton>("cfg_load")->click();
        // The extra width comes after the offered ones, not in numeric order between 640 and 960.
        QCOMPARE(items(width), offered_widths + QStringList{"800"});
        QCOMPARE(items(render), QStringList({"OpenGL 3.3", "OpenGL 2.1", "Vulkan 1.3", "OpenGL 3.2"}));

        // Two loads have left two messages; they are cleared so that single() finds only the one
        // from Save.
        f.dialogs.clear();
        f.find<QPushButton>("cfg_save")->click();
        QCOMPARE(f.dialogs.single().text, saved_text(f, true));
        const QByteArray ini = f.engine_dir.read("save/config.ini");
        // The file's own line endings are kept, on every system.
        QVERIFY2(ini.startsWith("[Video]\nGameWidth = 800\nMSAA = lots\nRenderMode = OpenGL 3.2\nStretched = 2\n"), ini.constData());
        QVERIFY(!ini.contains('\r'));
        QVERIFY(ini.contains("GameHeight = 1080"));
        // Both values came from config.json alone; after saving, the ini file carries them too.
        QVERIFY(ini.contains("VSync = 0") && ini.contains("Fullscreen = 1"));
        const QByteArray json = f.engine_dir.read("save/config.json");
        // Values that read as numbers are written as numbers, 800 and 2, while "lots" stays a
        // quoted string.
        QVERIFY2(json.contains("\"GameWidth\": 800") && json.contains("\"RenderMode\": \"OpenGL 3.2\"")
                     && json.contains("\"MSAA\": \"lots\"") && json.contains("\"Stretched\": 2"),
                 json.constData());

        // Picking an offered value replaces the file's; the next Load brings
        // the file's value back without a second extra entry.
        render->setCurrentText("Vulkan 1.3");
        f.find<QPushButton>("cfg_save")->click();
        QVERIFY(f.engine_dir.read("save/config.ini").contains("RenderMode = Vulkan 1.3"));
        // Another unknown renderer takes the place of the first. The list checked below has no
        // OpenGL 3.2 any more, so the extra entry follows the value last read.
        f.engine_dir.write("save/config.ini", "[Video]\nRenderMode = OpenGL 4.6\n");
        f.find<QPushButton>("cfg_load")->click();
        QCOMPARE(items(render), QStringList({"OpenGL 3.3", "OpenGL 2.1", "Vulkan 1.3", "OpenGL 4.6"}));
        QCOMPARE(render->currentText(), QString("OpenGL 4.6"));
    }

    // The page shows what the engine's files hold from the start, and again
    // after Load All, without a message; options neither file has show the
    // built-in values.
    void shows_the_engine_values_at_start_and_after_load_all()
    {
        AppFixture f;
        f.engine_dir.write("save/config.ini", "[Video]\nRenderMode = OpenGL 2.1\nGameWidth = 1920\n");
        // The settings are divided between the two files, with no option in both, so the page has
        // to combine them.
        f.engine_dir.write("save/config.json", "{\"Video\": {\"VSync\": false, \"GameHeight\": 1080}}");
        f.start();
        QCOMPARE(f.find<QComboBox>("cfg_RenderMode")->currentText(), QString("OpenGL 2.1"));
        QCOMPARE(f.find<QComboBox>("cfg_GameWidth")->currentText(), QString("1920"));
        QCOMPARE(f.find<QComboBox>("cfg_GameHeight")->currentText(), QString("1080"));
        QCOMPARE(f.find<QComboBox>("cfg_VSync")->currentText(), QString("Disabled"));
        QCOMPARE(f.find<QComboBox>("cfg_MSAA")->currentText(), QString("0"));
        QVERIFY(f.dialogs.boxes.empty());
        QVERIFY(!f.window->windowTitle().startsWith('*'));

        // The new ini text drops GameWidth, and config.json goes away next, so 1920 and the
        // disabled VSync no longer have a source.
        f.engine_dir.write("save/config.ini", "[Video]\nRenderMode = Vulkan 1.3\n");
        QFile::remove(f.engine_dir.file("save/config.json"));
        f.find<QPushButton>("btn_load_all")->click();
        QCOMPARE(f.dialogs.single().text, QString("Data loaded successfully."));
        QCOMPARE(f.find<QComboBox>("cfg_RenderMode")->currentText(), QString("Vulkan 1.3"));
        // Load All returns an option missing from the files to its built-in value, here from 1920
        // to 1280. The page's own Load differs: it keeps what the box shows.
        QCOMPARE(f.find<QComboBox>("cfg_GameWidth")->currentText(), QString("1280"));
        QCOMPARE(f.find<QComboBox>("cfg_VSync")->currentText(), QString("Enabled"));
        QVERIFY(!f.window->windowTitle().startsWith('*'));
    }

    // The page's Save right after start writes back the engine's own values
    // (the renderer the engine had is not replaced by the built-in one).
    void page_save_after_start_keeps_the_engine_values()
    {
        AppFixture f;
        f.engine_dir.write("save/config.ini", "[Video]\nRenderMode = OpenGL 2.1\nFullscreen = 1\n");
        f.start();
        f.find<QPushButton>("cfg_save")->click();
        const QByteArray ini = f.engine_dir.read("save/config.ini");
        // Only the beginning is compared: the existing lines keep their order and values, and
        // options the file lacked may follow them.
        QVERIFY2(ini.startsWith("[Video]\nRenderMode = OpenGL 2.1\nFullscreen = 1\n"), ini.constData());
    }

    // The top bar's Save writes the video settings only when they were
    // edited since the last read; without an edit both files stay byte for
    // byte (even a config.json laid out unlike the program would write it).
    void top_bar_save_writes_video_edits_only_data()
    {
        QTest::addColumn<QString>("width"); // picked on the page; empty: no edit
        QTest::newRow("no edit") << "";
        QTest::newRow("width edited") << "1920";
        // This is the width already in the files, so the page ends where it began.
        QTest::newRow("edited and put back") << "1280";
    }
    void top_bar_save_writes_video_edits_only()
    {
        QFETCH(QString, width);
        // The comment and the [Config] section do not belong to the page and have to survive a
        // save of the video settings.
        const QByteArray ini = "; engine settings\n[Config]\nMotif = data/system.def\n\n[Video]\nRenderMode = OpenGL 2.1\nGameWidth = 1280\n";
        // Uneven spacing and two keys that differ only in letter case: parsing and writing this
        // anew would hardly give the same bytes.
        const QByteArray json = "{ \"Motif\" : \"data/system.def\", \"motif\": \"data/system.def\",\n    \"Video\": {\"GameWidth\": 1280} }";
        AppFixture f;
        f.engine_dir.write("save/config.ini", ini);
        f.engine_dir.write("save/config.json", json);
        f.start();
        auto* box = f.find<QComboBox>("cfg_GameWidth");
        if (!width.isEmpty()) {
            // Goes through a third value first. Setting 1280 directly would change nothing, and
            // the "put back" row would test no edit at all.
            box->setCurrentText("640");
            QVERIFY(f.window->windowTitle().startsWith('*'));
            box->setCurrentText(width);
        }
        // Edited means different from the value last read, not merely touched: 1280 to 640 and
        // back to 1280 counts as unedited.
        const bool edited = !width.isEmpty() && width != "1280";
        QCOMPARE(f.window->windowTitle().startsWith('*'), edited);

        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.dialogs.single().kind, QString("info"));
        QVERIFY(!f.window->windowTitle().startsWith('*'));
        if (!edited) {
            QCOMPARE(f.engine_dir.read("save/config.ini"), ini);
            QCOMPARE(f.engine_dir.read("save/config.json"), json);
            return;
        }
        const QByteArray ini_after = f.engine_dir.read("save/config.ini");
        // The new width replaces the old one in its own line, with the text before it unchanged.
        QVERIFY2(ini_after.startsWith("; engine settings\n[Config]\nMotif = data/system.def\n\n[Video]\nRenderMode = OpenGL 2.1\nGameWidth = 1920\n"),
                 ini_after.constData());
        QVERIFY(f.engine_dir.read("save/config.json").contains("\"GameWidth\": 1920"));
        // Saved: a second Save has nothing of the page's to write.
        f.engine_dir.write("save/config.ini", ini);
        f.dialogs.clear();
        f.find<QPushButton>("btn_save")->click();
        QCOMPARE(f.engine_dir.read("save/config.ini"), ini);
    }

    void top_bar_save_reports_a_video_write_that_fails()
    {
        AppFixture f;
        f.start();
        // A folder under the file's name makes the write fail. It is created after start(), so the
        // first read is not affected.
        f.engine_dir.mkdir("save/config.ini");
        f.find<QComboBox>("cfg_MSAA")->setCurrentText("4");
        f.find<QPushButton>("btn_save")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("error"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(f.engine_dir.file("save/config.ini"))), qPrintable(box.text));
        QVERIFY(f.window->windowTitle().startsWith('*')); // the edit is still unsaved
    }

    void messages_for_missing_folder_and_files()
    {
        AppFixture f;
        f.start();
        // The engine folder is known here and only the files are missing, which is worth an
        // information box, not a warning.
        f.find<QPushButton>("cfg_load")->click();
        QCOMPARE(f.dialogs.single().text, QString("No config.ini found in save folder."));
        QCOMPARE(f.dialogs.single().kind, QString("info"));

        AppOptions no_engine;
        no_engine.with_engine = false;
        // Both switches are needed to leave the page without an engine: none is set up, and the
        // program does not sit in an engine's folder either.
        no_engine.program_in_engine = false;
        AppFixture empty(no_engine);
        empty.start();
        empty.find<QPushButton>("cfg_load")->click();
        empty.find<QPushButton>("cfg_save")->click();
        // One message from Load and one from Save: each button has to notice the missing engine by
        // itself.
        QCOMPARE(empty.dialogs.boxes.size(), size_t(2));
        for (const Box& b : empty.dialogs.boxes) {
            QCOMPARE(b.kind, QString("warning"));
            QCOMPARE(b.text, QString("Select Taviro executable first."));
        }
    }

    void save_failures_are_reported_data()
    {
        // A trailing slash asks for a folder of that name; without it, a file with broken JSON is
        // written there.
        QTest::addColumn<QString>("blocker");  // what stands in the way
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<bool>("saved_line");
        // With a file in place of the save folder neither settings file can be written. The empty
        // start accepts any wording, but the message still has to say something.
        QTest::newRow("save folder is a file") << "save" << "error" << "" << false;
        QTest::newRow("config.ini is a folder") << "save/config.ini/" << "error" << "Could not write config.ini:\n" << false;
        // Trouble with config.json is only a warning, because config.ini is written all the same
        // and the message still names it as saved.
        QTest::newRow("config.json does not parse") << "save/config.json" << "warning" << "config.json could not be read" << true;
        QTest::newRow("config.json is a folder") << "save/config.json/" << "warning" << "config.json could not be read" << true;
    }
    void save_failures_are_reported()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, kind);
        QFETCH(QString, starts);
        QFETCH(bool, saved_line);
        AppFixture f;
        if (blocker.endsWith('/'))
            f.engine_dir.mkdir(blocker);
        else
            f.engine_dir.write(blocker, "{\"Video\": ");
        f.start();
        f.find<QPushButton>("cfg_save")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, kind);
        // Text must follow the fixed beginning, so a message that stops before giving its reason
        // fails.
        QVERIFY2(box.text.startsWith(starts) && box.text.size() > starts.size(), qPrintable(box.text));
        // The ending names config.ini alone. Had config.json been listed as written too, its path
        // would come last and the match would fail.
        QCOMPARE(box.text.endsWith(saved_text(f)), saved_line);
        QVERIFY(!box.text.contains("Saved to") || saved_line);
        // A config.json that cannot be parsed stays byte for byte as it was and is not replaced by
        // a fresh one.
        if (blocker == "save/config.json")
            QCOMPARE(f.engine_dir.read("save/config.json"), QByteArray("{\"Video\": "));
    }
};

TAVIRO_TEST(ConfigPageTest)
#include "config_page_ui_test.moc"
