#include "test_support.h"

#include "app/settings_file.h"

#include <QTest>

using namespace taviro;

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void written_file_has_the_fixed_layout()
    {
        SettingsValues v;
        v.engine_folder = "C:/Games/Taviro";
        v.language = "ja";
        v.current_motif = "data/system.def";
        v.char_names.set("chars/kfm/kfm.def", "Kung Fu Man");
        v.char_names.set("chars/a=b/x.def", "Odd");
        QCOMPARE(write_settings(v, "\n"),
                 QByteArray("[General]\nTaviroFolder = C:/Games/Taviro\nLanguage = ja\n\n"
                            "[ScreenPack]\nCurrent = data/system.def\nDefault = \nLifeBar = \n\n"
                            "[CharacterNames]\nchars/kfm/kfm.def = Kung Fu Man\nchars/a%3Db/x.def = Odd\n\n"
                            "[StageNames]\n\n"));
    }

    void keys_the_ini_form_cannot_hold_read_back_unchanged_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("equals") << "chars/a=b/c.def";
        QTest::newRow("colon") << "C:/chars/x.def";
        QTest::newRow("leading bracket") << "[x]/y.def";
        QTest::newRow("leading semicolon") << ";odd/y.def";
        QTest::newRow("percent") << "chars/100%/a.def";
        QTest::newRow("percent escape lookalike") << "chars/%3D/a.def";
        QTest::newRow("trailing blank") << "chars/x/y.def ";
        QTest::newRow("non-ascii") << QString::fromUtf8("chars/ä日本/x.def");
    }
    void keys_the_ini_form_cannot_hold_read_back_unchanged()
    {
        QFETCH(QString, key);
        SettingsValues v;
        v.stage_names.set(key, "Name = with equals");
        const SettingsValues back = read_settings(write_settings(v, "\r\n"));
        QCOMPARE(back.stage_names.size(), size_t(1));
        QCOMPARE(back.stage_names.entries()[0].first, key);
        QCOMPARE(back.stage_names.entries()[0].second, QString("Name = with equals"));
    }

    void hand_written_file_is_read_verbatim()
    {
        const QByteArray bytes = "stray = before\n[General]\nTaviroFolder =  /games/t \nLanguage = es\nLanguage = ru\n"
                                 "garbage line\n[CharacterNames]\n.\\chars\\kfm\\kfm.def = KFM ; not a comment\n";
        const SettingsValues v = read_settings(bytes);
        QCOMPARE(v.engine_folder, QString("/games/t"));
        QCOMPARE(v.language, QString("ru"));
        QCOMPARE(v.char_names.value(".\\chars\\kfm\\kfm.def"), QString("KFM ; not a comment"));
        const SettingsValues junk = read_settings(QByteArray("\0\xff\xfe[General\n=\n", 14));
        QVERIFY(junk.engine_folder.isEmpty());
    }
};

TAVIRO_TEST(SettingsFileTest)
#include "settings_file_test.moc"
