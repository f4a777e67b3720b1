/*
 * Checks how the engine's save/config.ini and save/config.json are read, merged and rewritten,
 * mostly on real files in temporary folders. The fixture-driven tests copy a case's "before" files
 * into such a folder, call write_motif_files or write_video_files, and compare both files byte for
 * byte with the "after" files. Other tests build their input in the code and look at error texts,
 * parsed JSON or the result of a lookup. The lookup rows pass through _read_flat_config_dict,
 * which joins both files into one table, and then through _lookup_config with a list of names in
 * order of preference.
 */
#include "test_support.h"

#include "common/text_codec.h"
#include "engine_config/engine_config_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

namespace {

QByteArray read_bytes(const QString& path)
{
    // Opened without the Text flag, so "\r\n" stays as it is on disk and line endings take part in
    // the comparisons. The marker text tells an absent file from an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fixture files are stored with "\n"; files the program creates from nothing
// use the platform's line ending.
QByteArray expected(const QString& case_name, const QString& file, bool created)
{
    QByteArray bytes = read_bytes(taviro_test::fixture(QStringLiteral("engine_config/%1/after/%2").arg(case_name, file)));
    // Pass true only for content written anew. A file that keeps its own line endings has to match
    // the fixture's bytes unchanged.
    if (created)
        bytes.replace("\n", NEWLINE);
    return bytes;
}

// Whether the case's "before" file ends any line; a rewrite keeps the
// file's line ending, and one with none gets the system's.
bool before_has_line_break(const QString& case_name, const QString& file)
{
    const QString path = taviro_test::fixture(QStringLiteral("engine_config/%1/before/%2").arg(case_name, file));
    // "\r\n" counts as a line break too, since it contains "\n".
    return QFile::exists(path) && read_bytes(path).contains('\n');
}

// Copies the case's "before" files into <engine>/save; returns which existed.
QStringList install_before(const TempDir& engine, const QString& case_name)
{
    // Callers use this list to decide which files the write had to create, and so which line
    // ending to expect.
    QStringList present;
    for (const QString name : {QStringLiteral("config.ini"), QStringLiteral("config.json")}) {
        const QString source = taviro_test::fixture(QStringLiteral("engine_config/%1/before/%2").arg(case_name, name));
        if (QFile::exists(source)) {
            engine.write(QStringLiteral("save/") + name, read_bytes(source));
            present << name;
        }
    }
    return present;
}

QString shown(const std::optional<ordered_json>& v)
{
    return v ? QString::fromStdString(v->dump()) : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows for the
// slot of the same name without that ending.
class EngineConfigFilesTest : public QObject {
    Q_OBJECT
private slots:
    void motif_write_gives_the_expected_files_data()
    {
        // The case name is also the fixture folder, as in engine_config/motif_new/before and
        // engine_config/motif_new/after.
        QTest::addColumn<QString>("case_name");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("no save folder: both files created") << "motif_new" << true;
        QTest::newRow("comments, unknown keys, repeated key, CRLF, non-ASCII kept") << "motif_keep" << true;
        QTest::newRow("JSON top level not an object is replaced") << "motif_non_object" << true;
        QTest::newRow("unparsable JSON untouched, INI still written") << "motif_unparsable" << false;
    }
    void motif_write_gives_the_expected_files()
    {
        QFETCH(QString, case_name);
        QFETCH(bool, succeeds);
        TempDir engine;
        const QStringList before = install_before(engine, case_name);
        const ConfigPaths paths = _config_paths(engine.path());
        QString error;
        // The blanks around the second path are deliberate input; the "after" files settle how it
        // is stored.
        QCOMPARE(write_motif_files(paths, "data/demo_sp/system.def", "  data/fight.def ", &error), succeeds);
        // The error text must be empty exactly when the call returns true.
        QCOMPARE(error.isEmpty(), succeeds);
        if (!succeeds)
            QVERIFY2(error.contains("config.json"), qPrintable(error));
        QCOMPARE(read_bytes(paths.ini_file), expected(case_name, "config.ini", !before.contains("config.ini")));
        // A JSON file whose top level is not an object existed before, yet its whole content is
        // written anew, so it counts as created and gets the platform's line ending.
        const bool json_created = !before.contains("config.json") || case_name == "motif_non_object";
        // After a failure the JSON must still hold its old bytes, so the fixture is then taken
        // without converting line endings.
        QCOMPARE(read_bytes(paths.json_file), expected(case_name, "config.json", json_created && succeeds));
    }

    void motif_write_with_nothing_chosen_still_creates_both_files()
    {
        TempDir engine;
        const ConfigPaths paths = _config_paths(engine.path());
        // A null string and one of blanks both count as nothing chosen. No save folder is prepared
        // here, so the call has to make it, and the error argument may be left out.
        QVERIFY(write_motif_files(paths, QString(), "   "));
        // The section header is written with a blank line after it but without a Motif line.
        QCOMPARE(read_bytes(paths.ini_file), QByteArray("[Config]") + NEWLINE + NEWLINE);
        QCOMPARE(read_bytes(paths.json_file), QByteArray("{}"));
    }

    void motif_write_reports_each_file_that_cannot_be_written()
    {
        TempDir engine;
        engine.mkdir("save/config.ini"); // a folder where the file should be
        const ConfigPaths paths = _config_paths(engine.path());
        QString error;
        QVERIFY(!write_motif_files(paths, "a/system.def", QString(), &error));
        // The message starts with the native form of the path, so the user can see which of the
        // two files failed.
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(paths.ini_file) + ": "), qPrintable(error));
        // The other file is still written.
        QVERIFY(read_bytes(paths.json_file).contains("\"motif\": \"a/system.def\""));

        TempDir blocked;
        // With a plain file named "save" in the way, the folder cannot be made and neither config
        // file can be written. The blocking file must survive with its content.
        blocked.write("save", "a file where the save folder should be");
        QVERIFY(!write_motif_files(_config_paths(blocked.path()), "a/system.def", QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(blocked.read("save"), QByteArray("a file where the save folder should be"));
    }

    void video_write_gives_the_expected_files_data()
    {
        QTest::addColumn<QString>("case_name");
        // The outcome is cast to int here and again at the comparison, so both sides have the same
        // plain type.
        QTest::addColumn<int>("json_outcome");
        QTest::newRow("unknown keys kept, lower-case section apart, string width becomes a number")
            << "video_keep" << int(VideoWriteResult::Json::Written);
        // Unlike the motif write, this case still counts as an INI success; only the json member
        // of the result tells that the JSON was left alone.
        QTest::newRow("unparsable JSON untouched") << "video_unparsable" << int(VideoWriteResult::Json::Unparsable);
    }
    void video_write_gives_the_expected_files()
    {
        QFETCH(QString, case_name);
        QFETCH(int, json_outcome);
        TempDir engine;
        const QStringList before = install_before(engine, case_name);
        const ConfigPaths paths = _config_paths(engine.path());
        // This must also report success when install_before has already put files into the folder.
        QVERIFY(make_folder(paths.save_folder));
        // All values are handed over as strings; turning them into JSON numbers or booleans is the
        // job of write_video_files.
        const std::vector<std::pair<QString, QString>> entries = {
            {"RenderMode", "Vulkan 1.3"}, {"GameWidth", "800"}, {"GameHeight", "720"}, {"Fullscreen", "0"},
            {"VSync", "1"}, {"KeepAspect", "1"}, {"Stretched", "1"}, {"MSAA", "4"},
            {"WindowedBorderless", "1"}, {"Borderless", "1"},
        };
        const VideoWriteResult r = write_video_files(paths, entries);
        QVERIFY(r.ini_written);
        QCOMPARE(int(r.json), json_outcome);
        QCOMPARE(read_bytes(paths.ini_file), expected(case_name, "config.ini", !before.contains("config.ini")));
        // The platform's line ending is expected when the old JSON was absent or had no line break
        // to copy. For an untouched file on a single line the conversion changes nothing, as there
        // is no "\n" to replace.
        QCOMPARE(read_bytes(paths.json_file), expected(case_name, "config.json", !before_has_line_break(case_name, "config.json")));
    }

    void video_write_converts_json_values_and_skips_json_when_ini_fails()
    {
        TempDir engine;
        // "After" stands behind "Video" to make a change of place visible: had "Video" been
        // removed and added again, "After" would come first.
        engine.write("save/config.json", "{\"Video\": 5, \"After\": 1}");
        const ConfigPaths paths = _config_paths(engine.path());
        // Each value takes another path: "wide" is no number and stays a string, "0" for a flag
        // becomes false, "2" for a flag stays a number, and "1.0" and "-2" become numbers.
        const VideoWriteResult r = write_video_files(paths, {{"GameWidth", "wide"}, {"Fullscreen", "0"}, {"VSync", "2"}, {"Stretched", "1.0"}, {"MSAA", "-2"}});
        QVERIFY(r.ini_written);
        const ordered_json json = ordered_json::parse(read_bytes(paths.json_file).toStdString());
        // A "Video" member that is not an object is replaced where it stands.
        QCOMPARE(json.begin().key(), std::string("Video"));
        QVERIFY(json["Video"]["GameWidth"] == ordered_json("wide"));
        // A JSON boolean never equals a JSON number, so a stored 0 would fail here.
        QVERIFY(json["Video"]["Fullscreen"] == ordered_json(false));
        // A flag kept from the file as it was keeps its JSON type.
        QVERIFY(json["Video"]["VSync"] == ordered_json(2));
        // The JSON library compares integers and floating-point numbers by value, so this shows
        // that "1.0" became a number and not true.
        QVERIFY(json["Video"]["Stretched"] == ordered_json(1.0));
        QVERIFY(json["Video"]["MSAA"] == ordered_json(-2));

        TempDir blocked;
        blocked.mkdir("save/config.ini");
        // This JSON could be parsed and written, so only the failed INI can be the reason it stays
        // "{}". The motif write differs: it goes on to the second file.
        blocked.write("save/config.json", "{}");
        const VideoWriteResult failed = write_video_files(_config_paths(blocked.path()), {{"MSAA", "2"}});
        QVERIFY(!failed.ini_written);
        QVERIFY(!failed.ini_error.isEmpty());
        QCOMPARE(int(failed.json), int(VideoWriteResult::Json::NotTried));
        QCOMPARE(blocked.read("save/config.json"), QByteArray("{}"));
    }

    void merged_read_and_lookup_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("value"); // JSON text of the found value, or <none>
        const QByteArray none; // file absent
        // INI values enter the table as JSON strings, hence the quotes in the expected text.
        QTest::newRow("INI wins over JSON") << QByteArray("[Video]\nGameWidth = 1920\n") << QByteArray("{\"Video\": {\"GameWidth\": 640}}")
                                            << QStringList{"GameWidth"} << "\"1920\"";
        // Sections do not separate keys: [A] gives 1, then [B] replaces it with 2.
        QTest::newRow("later INI line wins across sections") << QByteArray("[A]\nKey = 1\n[B]\nKey = 2\n") << none << QStringList{"key"} << "\"2\"";
        QTest::newRow("top-level JSON member wins over Video") << none << QByteArray("{\"Video\": {\"VSync\": 0}, \"VSync\": true}")
                                                               << QStringList{"VSync"} << "true";
        QTest::newRow("JSON array top level contributes nothing") << none << QByteArray("[{\"VSync\": 1}]") << QStringList{"VSync"} << "<none>";
        QTest::newRow("JSON string top level contributes nothing") << none << QByteArray("\"VSync\"") << QStringList{"VSync"} << "<none>";
        // At the top level, objects and arrays are dropped, and "Volume" inside "Sound" is not
        // searched either. Only "Video" is opened, and its members may be arrays, as the next row
        // shows.
        QTest::newRow("nested top-level members skipped") << none << QByteArray("{\"Sound\": {\"Volume\": 1}, \"List\": [1]}")
                                                          << QStringList{"Sound", "List", "Volume"} << "<none>";
        QTest::newRow("Video members keep their JSON type") << none << QByteArray("{\"Video\": {\"Modes\": [1, 2]}}") << QStringList{"modes"} << "[1,2]";
        QTest::newRow("lookup ignores case") << QByteArray("[Video]\nVSYNC = 1\n") << none << QStringList{"VSync", "Vsync", "vsync"} << "\"1\"";
        // GameHeight is found with the value null, which counts as an answer, so Height = 720 is
        // not tried.
        QTest::newRow("null of the first name ends the lookup") << QByteArray("[V]\nHeight = 720\n") << QByteArray("{\"GameHeight\": null}")
                                                                << QStringList{"GameHeight", "Height"} << "<none>";
        QTest::newRow("name order is preference") << QByteArray("[V]\nHeight = 1\nGameHeight = 2\n") << none
                                                  << QStringList{"Height", "GameHeight"} << "\"1\"";
        QTest::newRow("inline comment is part of the value") << QByteArray("[Config]\nMotif = a.def ; note\n") << none << QStringList{"motif"} << "\"a.def ; note\"";
        QTest::newRow("= and % inside values") << QByteArray("[A]\nCmd = a=b %PATH% 100%\n") << none << QStringList{"cmd"} << "\"a=b %PATH% 100%\"";
        QTest::newRow("CR-only line endings") << QByteArray("[A]\rW = 1\rH = 2\r") << none << QStringList{"H"} << "\"2\"";
        QTest::newRow("mixed line endings") << QByteArray("[A]\r\nW = 1\rH = 2\nD = 3") << none << QStringList{"D", "W"} << "\"3\"";
        // The length is given because the constructor would otherwise stop at the first NUL. The
        // text has 17 bytes; the 18th is the literal's closing NUL.
        QTest::newRow("NUL bytes do not hide later keys") << QByteArray("[A]\nX = \0\0\nY = 2\n", 18) << none << QStringList{"y"} << "\"2\"";
        QTest::newRow("key before any section and without section") << QByteArray("Loose = yes\n[A]\n") << none << QStringList{"loose"} << "\"yes\"";
        // Foo keeps its first place although its value becomes 3; foo comes after it with 2. When
        // case is then ignored, the later entry, foo, wins and gives "2".
        QTest::newRow("keys differing in case: later first entry wins with its latest value")
            << QByteArray("[A]\nFoo = 1\n[B]\nfoo = 2\nFoo = 3\n") << none << QStringList{"FOO"} << "\"2\"";
        QTest::newRow("JSON key in other case loses to the INI key met later") << QByteArray("[V]\nVSync = 0\n") << QByteArray("{\"vsync\": 1}")
                                                                               << QStringList{"vsync"} << "\"0\"";
        QTest::newRow("truncated JSON contributes nothing") << none << QByteArray("{\"VSync\": 1") << QStringList{"vsync"} << "<none>";
        QTest::newRow("duplicate JSON members: last wins") << none << QByteArray("{\"MSAA\": 2, \"MSAA\": 8}") << QStringList{"msaa"} << "8";
        // The literal is split after \xa9 because the "e" of "es" is a hex digit and would be read
        // as part of the escape.
        QTest::newRow("non-ASCII JSON value") << none << QByteArray("{\"Motif\": \"donn\xc3\xa9" "es/system.def\"}") << QStringList{"motif"}
                                              << QString::fromUtf8("\"donn\xc3\xa9" "es/system.def\"");
        QTest::newRow("JSON with byte-order mark") << none << QByteArray("\xEF\xBB\xBF{\"MSAA\": 4}") << QStringList{"msaa"} << "4";
        // An array at the top level gives nothing anyway; the point is that 100000 nested brackets
        // must not bring the reader down.
        QTest::newRow("deeply nested JSON contributes nothing") << none << QByteArray(100000, '[') + QByteArray(100000, ']')
                                                                << QStringList{"x"} << "<none>";
    }
    void merged_read_and_lookup()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, json);
        QFETCH(QStringList, names);
        QFETCH(QString, value);
        TempDir engine;
        // Null means no file at all, while an empty but non-null array would create an empty file.
        if (!ini.isNull())
            engine.write("save/config.ini", ini);
        if (!json.isNull())
            engine.write("save/config.json", json);
        const FlatConfig config = _read_flat_config_dict(_config_paths(engine.path()));
        QCOMPARE(shown(_lookup_config(config, names)), value);
    }

    void merged_read_keeps_the_spelling_of_the_winning_key()
    {
        TempDir engine;
        engine.write("save/config.ini", "[A]\nrenderMode = gl\n");
        engine.write("save/config.json", "{\"RenderMode\": \"vk\"}");
        const FlatConfig config = _read_flat_config_dict(_config_paths(engine.path()));
        // The table is indexed by the lower-case name, and each entry carries the spelling from
        // the file that won, here the INI.
        QCOMPARE(config.at("rendermode").key, QString("renderMode"));
        QVERIFY(config.at("rendermode").value == ordered_json("gl"));
    }

    void large_ini_files_are_read_and_rewritten_without_losing_keys()
    {
        QByteArray ini;
        for (int i = 0; i < 10000; ++i)
            ini += "[S" + QByteArray::number(i) + "]\nKey" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n\n";
        TempDir engine;
        engine.write("save/config.ini", ini);
        const ConfigPaths paths = _config_paths(engine.path());
        const FlatConfig config = _read_flat_config_dict(paths);
        // All 10000 key names differ, so a smaller size would mean that lines were lost.
        QCOMPARE(config.size(), size_t(10000));
        QCOMPARE(shown(_lookup_config(config, {"key9999"})), QString("\"9999\""));
        QVERIFY(write_motif_files(paths, "x/system.def", QString()));
        // The old text must come back unchanged with the new section at its end. The added lines
        // use "\n" and not NEWLINE, because an existing file keeps its line ending.
        QCOMPARE(read_bytes(paths.ini_file), ini + "[Config]\nMotif = x/system.def\n\n");
    }

    void json_layout_is_two_space_ascii_without_final_newline()
    {
        ordered_json j = ordered_json::object();
        j["b"] = "\xc3\xa9";
        j["a"] = ordered_json::array({1, 2});
        QByteArray want("{\n  \"b\": \"\\u00e9\",\n  \"a\": [\n    1,\n    2\n  ]\n}");
        want.replace("\n", NEWLINE);
        QCOMPARE(json_file_bytes(j), want);
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, as the next line
// does.
TAVIRO_TEST(EngineConfigFilesTest)
#include "engine_config_files_test.moc"
