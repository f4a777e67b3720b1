#include "test_support.h"

#include "common/code_page_conversion.h"
#include "common/text_encoding.h"

#include <QFile>
#include <QTest>

using namespace taviro;

namespace {

QByteArray encoding_fixture(const QString& name)
{
    QFile f(taviro_test::fixture(QStringLiteral("catalogue/encodings/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// What an unclear or undetectable file is taken to be on this system.
QString fallback_code_page()
{
    const QString system = system_code_page();
    return system.isEmpty() ? QStringLiteral("windows-1252") : system;
}

} // namespace

class TextEncodingTest : public QObject {
    Q_OBJECT
private slots:
    // Whole rosters of each kind: detected (where a detector is built in),
    // decoded to the right text and encoded back to the very same bytes.
    void legacy_files_round_trip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code_page");
        QTest::addColumn<QString>("contains");
        QTest::newRow("Chinese GBK") << "gbk.def" << "GBK" << QString::fromUtf8("格斗家/格斗家.def");
        QTest::newRow("Korean EUC-KR") << "euc_kr.def" << "EUC-KR" << QString::fromUtf8("격투가/격투가.def");
        QTest::newRow("Japanese Shift-JIS") << "shift_jis.def" << "Shift_JIS" << QString::fromUtf8("格闘家/格闘家.def");
        QTest::newRow("Western cp1252") << "cp1252.def" << "windows-1252" << QString::fromUtf8("Destruída/Destruída.def");
    }
    void legacy_files_round_trip()
    {
        QFETCH(QString, file);
        QFETCH(QString, code_page);
        QFETCH(QString, contains);
        const QByteArray bytes = encoding_fixture(file);
        const QString expected_guess = encoding_detector_available() || code_page == QLatin1String("windows-1252")
            ? code_page : fallback_code_page();
        QCOMPARE(guess_encoding(bytes).code_page, expected_guess);
        // The code page given by the user (or detected) decodes and encodes losslessly.
        const QString text = decode_with(bytes, code_page);
        QVERIFY2(text.contains(contains), qPrintable(text));
        QCOMPARE(encode_with(text, code_page).value_or(QByteArray()), bytes);
    }

    void unclear_short_text_prefers_the_given_code_page()
    {
        // Valid GBK as well as Western text: the roster's code page decides.
        const QByteArray name("Destru\xED" "da");
        QCOMPARE(decode_with(name, guess_encoding(name, QStringLiteral("windows-1252")).code_page), QString::fromUtf8("Destruída"));
        QVERIFY(!guess_encoding(name, QStringLiteral("windows-1252")).clear);
        // A preferred code page that cannot hold the bytes is not taken.
        QVERIFY(guess_encoding(QByteArray("\x81\x20"), QStringLiteral("GBK")).code_page != QLatin1String("GBK"));
        QCOMPARE(guess_encoding(QByteArray("plain \xC3\xA9")).code_page, QString("UTF-8"));
    }

    void text_a_code_page_cannot_hold_is_refused()
    {
        QVERIFY(!encode_with(QString::fromUtf8("格斗家"), QStringLiteral("windows-1252")));
        QVERIFY(!encode_code_page(QString::fromUtf8("한글"), QStringLiteral("GBK")));
        QCOMPARE(encode_with(QString::fromUtf8("café"), QStringLiteral("windows-1252")).value_or(QByteArray()), QByteArray("caf\xE9"));
        QVERIFY(!decode_code_page(QByteArray("\x81\x20"), QStringLiteral("Shift_JIS")));
    }

    void every_undefined_western_byte_survives()
    {
        QByteArray all;
        for (int i = 0x80; i < 0x100; ++i)
            all.append(char(i));
        const QString text = decode_with(all, QStringLiteral("windows-1252"));
        QCOMPARE(encode_with(text, QStringLiteral("windows-1252")).value_or(QByteArray()), all);
    }
};

TAVIRO_TEST(TextEncodingTest)
#include "text_encoding_test.moc"
