/*
 * Checks how the video options travel between the engine's config files and the values the
 * configurator holds. The load tests write config files into a temporary engine folder, read them
 * through _config_paths and _read_flat_config_dict, and let apply_loaded_config change a hash of
 * option values. The save tests call yn01 and video_entries directly and need no files. Each test
 * that needs option values starts from its own hash out of initial_values, so the slots share no
 * state and do not depend on their order.
 */
#include "test_support.h"

#include "engine_config/video_settings.h"

#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

namespace {

// Builds a new hash on every call, so a test can change it freely. Loading needs it filled
// beforehand, because an option the files lack keeps the value already there.
QHash<QString, QString> initial_values()
{
    QHash<QString, QString> values;
    for (const VideoOption& option : VIDEO_OPTIONS())
        values.insert(option.name, option.initial);
    return values;
}

} // namespace

class VideoSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot first, then runs the slot of the same name without _data once per
    // row.
    void load_sets_options_from_the_engine_files_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        // A default-constructed QByteArray is null, which tells the test body not to create that
        // file at all. An empty file would be a different case.
        const QByteArray none;
        // The renderer is shown as the file has it; nothing maps it to an offered value.
        QTest::newRow("renderer offered") << QByteArray("[Video]\nRenderMode = OpenGL 2.1\n") << none << "RenderMode" << "OpenGL 2.1";
        QTest::newRow("renderer not offered") << QByteArray("[Video]\nRenderMode = OpenGL 3.2\n") << none << "RenderMode" << "OpenGL 3.2";
        QTest::newRow("renderer from JSON") << none << QByteArray("{\"Renderer\": \"VK\"}") << "RenderMode" << "VK";
        QTest::newRow("width 800 not offered") << QByteArray("[Video]\nGameWidth = 800\n") << none << "GameWidth" << "800";
        QTest::newRow("width truncated toward zero") << none << QByteArray("{\"Video\": {\"Width\": 1280.9}}") << "GameWidth" << "1280";
        // The blanks are dropped and 1.6e3 is read as a floating-point number, giving 1600.
        // Neither the section name V nor the small g in the key gets in the way.
        QTest::newRow("width with exponent and blanks") << QByteArray("[V]\ngameWidth =  1.6e3 \n") << none << "GameWidth" << "1600";
        // Dropping the fraction gives -719, where rounding down or to the nearest would give -720.
        QTest::newRow("negative height truncated toward zero") << QByteArray("[V]\nHeight = -719.9\n") << none << "GameHeight" << "-719";
        QTest::newRow("width not a number kept as it is") << QByteArray("[V]\nGameWidth = wide\n") << none << "GameWidth" << "wide";
        QTest::newRow("width infinite kept as it is") << QByteArray("[V]\nGameWidth = inf\n") << none << "GameWidth" << "inf";
        QTest::newRow("MSAA not a number kept as it is") << QByteArray("[V]\nMSAA = x4\n") << none << "MSAA" << "x4";
        QTest::newRow("MSAASamples from JSON") << none << QByteArray("{\"MSAASamples\": 8}") << "MSAA" << "8";
        QTest::newRow("Fullscreen JSON true") << none << QByteArray("{\"Video\": {\"Fullscreen\": true}}") << "Fullscreen" << "Yes";
        QTest::newRow("Fullscreen INI True") << QByteArray("[V]\nFullscreen = True\n") << none << "Fullscreen" << "Yes";
        QTest::newRow("Fullscreen off is no") << QByteArray("[V]\nfullscreen = off\n") << none << "Fullscreen" << "No";
        QTest::newRow("Fullscreen 2 kept as it is") << QByteArray("[V]\nfullscreen = 2\n") << none << "Fullscreen" << "2";
        QTest::newRow("JSON 1 is yes") << none << QByteArray("{\"Stretched\": 1}") << "Stretched" << "Yes";
        // The spelling of the number decides: 1 above turns into Yes, while 1.0 matches no yes or
        // no word and stays as text.
        QTest::newRow("JSON 1.0 kept as it is") << none << QByteArray("{\"Stretched\": 1.0}") << "Stretched" << "1.0";
        QTest::newRow("on with blanks is yes") << QByteArray("[V]\nStretched =  ON \n") << none << "Stretched" << "Yes";
        // An INI file without the key does not hide the one in the JSON file. This option shows
        // Enabled and Disabled where Fullscreen shows Yes and No.
        QTest::newRow("VSync only in JSON") << QByteArray("[Video]\nGameWidth = 640\n") << QByteArray("{\"Video\": {\"vsync\": false}}") << "VSync" << "Disabled";
        QTest::newRow("KeepAspectRatio") << QByteArray("[V]\nKeepAspectRatio = 0\n") << none << "KeepAspect" << "Disabled";
        QTest::newRow("Borderless names") << QByteArray("[V]\nWindowBorderless = enabled\n") << none << "WindowedBorderless" << "Yes";
        QTest::newRow("null keeps the value") << none << QByteArray("{\"VSync\": null}") << "VSync" << "Enabled";
        QTest::newRow("absent keeps the value") << QByteArray("[Sound]\nVolume = 1\n") << none << "KeepAspect" << "Enabled";
    }
    void load_sets_options_from_the_engine_files()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, json);
        QFETCH(QString, option);
        QFETCH(QString, value);
        TempDir engine;
        if (!ini.isNull())
            engine.write("save/config.ini", ini);
        if (!json.isNull())
            engine.write("save/config.json", json);
        QHash<QString, QString> values = initial_values();
        apply_loaded_config(_read_flat_config_dict(_config_paths(engine.path())), values);
        QCOMPARE(values.value(option), value);
        // A file's own key, such as MSAASamples, must land on an existing option and not add a
        // tenth entry.
        QCOMPARE(values.size(), qsizetype(9));
    }

    void load_keeps_values_the_user_picked_for_absent_keys()
    {
        TempDir engine;
        engine.write("save/config.ini", "[Video]\nMSAA = 2\n");
        QHash<QString, QString> values = initial_values();
        // 2560 differs from the initial 1280, so a load that reset absent options would be
        // noticed.
        values["GameWidth"] = "2560";
        apply_loaded_config(_read_flat_config_dict(_config_paths(engine.path())), values);
        QCOMPARE(values["GameWidth"], QString("2560"));
        QCOMPARE(values["MSAA"], QString("2"));
    }

    void yn01_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        QTest::newRow("Yes") << "Yes" << "1";
        QTest::newRow("ENABLED") << "ENABLED" << "1";
        QTest::newRow("true") << "true" << "1";
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("No") << "No" << "0";
        // Loading takes "on" as yes, but yn01 knows fewer words and turns what it does not know
        // into 0.
        QTest::newRow("on is not a save word") << "on" << "0";
        QTest::newRow("not trimmed") << " Yes" << "0";
    }
    void yn01()
    {
        QFETCH(QString, text);
        QFETCH(QString, flag);
        QCOMPARE(taviro::yn01(text), flag);
    }

    void save_entries_of_the_initial_values()
    {
        const auto entries = video_entries(initial_values());
        // The comparison covers the order as well as the values. Borderless is a tenth entry
        // beyond the nine options.
        const std::vector<std::pair<QString, QString>> want = {
            {"RenderMode", "OpenGL 3.3"}, {"GameWidth", "1280"}, {"GameHeight", "720"}, {"Fullscreen", "0"}, {"VSync", "1"},
            {"KeepAspect", "1"}, {"Stretched", "1"}, {"MSAA", "0"}, {"WindowedBorderless", "0"}, {"Borderless", "0"},
        };
        QCOMPARE(entries, want);
        QHash<QString, QString> values = initial_values();
        values["WindowedBorderless"] = "Yes";
        values["GameWidth"] = "800";
        // Unlike yn01, which gives 0 for unknown text, video_entries must pass this value through
        // unchanged.
        values["Stretched"] = "2"; // kept from the file
        const auto changed = video_entries(values);
        // The indexes follow the list above: 1 is GameWidth, 6 Stretched, 8 WindowedBorderless and
        // 9 Borderless. The last two both turn to 1 from the single WindowedBorderless change.
        QCOMPARE(changed[1].second, QString("800"));
        QCOMPARE(changed[6].second, QString("2"));
        QCOMPARE(changed[8].second, QString("1"));
        QCOMPARE(changed[9].second, QString("1"));
    }
};

// The class has Q_OBJECT but lives in a .cpp file, so its moc output has to be included after it.
TAVIRO_TEST(VideoSettingsTest)
#include "video_settings_test.moc"
