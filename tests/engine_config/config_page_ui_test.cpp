#include "app_fixture.h"

#include "common/text_codec.h"
#include "engine_config/video_settings_page.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;

namespace {

QByteArray native_lines(QByteArray text)
{
    return text.replace("\n", taviro::NEWLINE);
}

// The success message: every file written, config.json only when it was.
QString saved_text(const AppFixture& f, bool json_written = false)
{
    QString text = QStringLiteral("Saved to:\n") + QDir::toNativeSeparators(QDir(f.engine()).filePath("save/config.ini"));
    if (json_written)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(QDir(f.engine()).filePath("save/config.json"));
    return text;
}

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
    void save_right_after_start_writes_the_initial_values()
    {
        AppFixture f;
        f.start();
        f.find<QPushButton>("cfg_save")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.kind, QString("info"));
        QCOMPARE(box.title, QString("Config"));
        QCOMPARE(box.text, saved_text(f, true));
        QCOMPARE(f.engine_dir.read("save/config.ini"),
                 native_lines("[Video]\nRenderMode = OpenGL 3.3\nGameWidth = 1280\nGameHeight = 720\nFullscreen = 0\nVSync = 1\n"
                              "KeepAspect = 1\nStretched = 1\nMSAA = 0\nWindowedBorderless = 0\nBorderless = 0\n\n"));
        QCOMPARE(f.engine_dir.read("save/config.json"),
                 native_lines("{\n  \"Video\": {\n    \"RenderMode\": \"OpenGL 3.3\",\n    \"GameWidth\": 1280,\n    \"GameHeight\": 720,\n"
                              "    \"Fullscreen\": false,\n    \"VSync\": true,\n    \"KeepAspect\": true,\n    \"Stretched\": true,\n"
                              "    \"MSAA\": 0,\n    \"WindowedBorderless\": false,\n    \"Borderless\": false\n  }\n}"));
    }

    void values_not_offered_are_shown_and_written_back_unchanged()
    {
        AppFixture f;
        f.engine_dir.write("save/config.ini", "[Video]\nGameWidth = 800\nMSAA = lots\nRenderMode = OpenGL 3.2\nStretched = 2\n");
        f.engine_dir.write("save/config.json", "{\"Video\": {\"VSync\": false, \"Fullscreen\": true}}");
        f.start();
        auto* width = f.find<QComboBox>("cfg_GameWidth");
        auto* height = f.find<QComboBox>("cfg_GameHeight");
        auto* render = f.find<QComboBox>("cfg_RenderMode");
        height->setCurrentText("1080"); // picked by the user, absent from the files
        QCOMPARE(f.find<taviro::VideoSettingsPage>("page_Config")->values().value("GameHeight"), QString("1080"));
        const QStringList offered_widths = items(width);
        f.find<QPushButton>("cfg_load")->click();
        const Box box = f.dialogs.single();
        QCOMPARE(box.title, QString("Config"));
        QCOMPARE(box.text, QString("Settings loaded from save folder."));
        QCOMPARE(width->currentText(), QString("800"));
        QVERIFY(!width->isEditable());
        QCOMPARE(height->currentText(), QString("1080"));
        QCOMPARE(f.find<QComboBox>("cfg_MSAA")->currentText(), QString("lots"));
        QCOMPARE(render->currentText(), QString("OpenGL 3.2"));
        QCOMPARE(f.find<QComboBox>("cfg_Stretched")->currentText(), QString("2"));
        QCOMPARE(f.find<QComboBox>("cfg_VSync")->currentText(), QString("Disabled"));
        QCOMPARE(f.find<QComboBox>("cfg_Fullscreen")->currentText(), QString("Yes"));

        // A second Load shows the same, with one extra entry at most.
        f.find<QPushButton>("cfg_load")->click();
        QCOMPARE(items(width), offered_widths + QStringList{"800"});
        QCOMPARE(items(render), QStringList({"OpenGL 3.3", "OpenGL 2.1", "Vulkan 1.3", "OpenGL 3.2"}));

        f.dialogs.clear();
        f.find<QPushButton>("cfg_save")->click();
        QCOMPARE(f.dialogs.single().text, saved_text(f, true));
        const QByteArray ini = f.engine_dir.read("save/config.ini");
        // The file's own line endings are kept, on every system.
        QVERIFY2(ini.startsWith("[Video]\nGameWidth = 800\nMSAA = lots\nRenderMode = OpenGL 3.2\nStretched = 2\n"), ini.constData());
        QVERIFY(!ini.contains('\r'));
        QVERIFY(ini.contains("GameHeight = 1080"));
        QVERIFY(ini.contains("VSync = 0") && ini.contains("Fullscreen = 1"));
        const QByteArray json = f.engine_dir.read("save/config.json");
        QVERIFY2(json.contains("\"GameWidth\": 800") && json.contains("\"RenderMode\": \"OpenGL 3.2\"")
                     && json.contains("\"MSAA\": \"lots\"") && json.contains("\"Stretched\": 2"),
                 json.constData());

        // Picking an offered value replaces the file's; the next Load brings
        // the file's value back without a second extra entry.
        render->setCurrentText("Vulkan 1.3");
        f.find<QPushButton>("cfg_save")->click();
        QVERIFY(f.engine_dir.read("save/config.ini").contains("RenderMode = Vulkan 1.3"));
        f.engine_dir.write("save/config.ini", "[Video]\nRenderMode = OpenGL 4.6\n");
        f.find<QPushButton>("cfg_load")->click();
        QCOMPARE(items(render), QStringList({"OpenGL 3.3", "OpenGL 2.1", "Vulkan 1.3", "OpenGL 4.6"}));
        QCOMPARE(render->currentText(), QString("OpenGL 4.6"));
    }

    void messages_for_missing_folder_and_files()
    {
        AppFixture f;
        f.start();
        f.find<QPushButton>("cfg_load")->click();
        QCOMPARE(f.dialogs.single().text, QString("No config.ini found in save folder."));
        QCOMPARE(f.dialogs.single().kind, QString("info"));

        AppOptions no_engine;
        no_engine.with_engine = false;
        no_engine.program_in_engine = false;
        AppFixture empty(no_engine);
        empty.start();
        empty.find<QPushButton>("cfg_load")->click();
        empty.find<QPushButton>("cfg_save")->click();
        QCOMPARE(empty.dialogs.boxes.size(), size_t(2));
        for (const Box& b : empty.dialogs.boxes) {
            QCOMPARE(b.kind, QString("warning"));
            QCOMPARE(b.text, QString("Select Taviro executable first."));
        }
    }

    void save_failures_are_reported_data()
    {
        QTest::addColumn<QString>("blocker");  // what stands in the way
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<bool>("saved_line");
        QTest::newRow("save folder is a file") << "save" << "error" << "" << false;
        QTest::newRow("config.ini is a folder") << "save/config.ini/" << "error" << "Could not write config.ini:\n" << false;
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
        QVERIFY2(box.text.startsWith(starts) && box.text.size() > starts.size(), qPrintable(box.text));
        QCOMPARE(box.text.endsWith(saved_text(f)), saved_line);
        QVERIFY(!box.text.contains("Saved to") || saved_line);
        if (blocker == "save/config.json")
            QCOMPARE(f.engine_dir.read("save/config.json"), QByteArray("{\"Video\": "));
    }
};

TAVIRO_TEST(ConfigPageTest)
#include "config_page_ui_test.moc"
