#include "text_encoding.h"

#include "common/code_page_conversion.h"
#include "common/text_codec.h"

#ifdef TAVIRO_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

#include <optional>

namespace taviro {

namespace {

// Fewer non-ASCII bytes than this and a detector's answer is a coin toss
// between code pages ("Destru\xEDda" is Western text and valid GBK alike).
constexpr int CLEAR_EVIDENCE = 16;

const QString WESTERN = QStringLiteral("windows-1252");

bool round_trips(QByteArrayView bytes, const QString& code_page)
{
    const auto text = decode_code_page(bytes, code_page);
    if (!text)
        return false;
    const auto back = encode_code_page(*text, code_page);
    return back && bytes.compare(*back) == 0;
}

int non_ascii_bytes(const QByteArray& bytes)
{
    int n = 0;
    for (char c : bytes)
        n += static_cast<unsigned char>(c) >= 0x80;
    return n;
}

#ifdef TAVIRO_HAVE_UCHARDET
// The detector's answer as one of the supported code pages, or empty.
QString detector_code_page(const QByteArray& bytes)
{
    // Making a detector sets up every prober it has: each thread keeps one.
    struct Detector {
        uchardet_t d = uchardet_new();
        ~Detector()
        {
            if (d)
                uchardet_delete(d);
        }
    };
    thread_local Detector kept;
    uchardet_t detector = kept.d;
    if (!detector)
        return {};
    uchardet_reset(detector);
    QString out;
    if (uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        const QString name = QString::fromLatin1(uchardet_get_charset(detector)).toUpper();
        if (name == QLatin1String("WINDOWS-1252") || name == QLatin1String("ISO-8859-1") || name == QLatin1String("ISO-8859-15"))
            out = WESTERN;
        else if (name == QLatin1String("WINDOWS-1250") || name == QLatin1String("ISO-8859-2"))
            out = QStringLiteral("windows-1250");
        else if (name == QLatin1String("WINDOWS-1251"))
            out = QStringLiteral("windows-1251");
        else if (name == QLatin1String("GB18030") || name == QLatin1String("GBK") || name == QLatin1String("GB2312"))
            out = QStringLiteral("GBK");
        else if (name == QLatin1String("BIG5"))
            out = QStringLiteral("Big5");
        else if (name == QLatin1String("SHIFT_JIS"))
            out = QStringLiteral("Shift_JIS");
        else if (name == QLatin1String("EUC-KR") || name == QLatin1String("UHC"))
            out = QStringLiteral("EUC-KR");
    }
    return out;
}
#else
QString detector_code_page(const QByteArray&)
{
    return {};
}
#endif

} // namespace

bool encoding_detector_available()
{
#ifdef TAVIRO_HAVE_UCHARDET
    return true;
#else
    return false;
#endif
}

EncodingGuess guess_encoding(const QByteArray& bytes, const QString& preferred)
{
    if (is_valid_utf8(bytes))
        return {QString::fromLatin1(UTF8_NAME), true};
    const QString detected = detector_code_page(bytes);
    const bool clear = !detected.isEmpty() && non_ascii_bytes(bytes) >= CLEAR_EVIDENCE && round_trips(bytes, detected);
    if (clear)
        return {detected, true};
    // Unclear: the caller's code page, then the detector's, then the system's
    // (what the engine itself reads with on Windows), then Western, which
    // keeps every byte.
    for (const QString& candidate : {preferred, detected, system_code_page()})
        if (!candidate.isEmpty() && candidate != QLatin1String(UTF8_NAME) && round_trips(bytes, candidate))
            return {candidate, false};
    return {WESTERN, false};
}

QString decode_with(QByteArrayView bytes, const QString& code_page)
{
    if (code_page.isEmpty() || code_page == QLatin1String(UTF8_NAME))
        return decode_utf8_lossy(bytes, false);
    if (auto text = decode_code_page(bytes, code_page))
        return *text;
    return decode_cp1252(bytes);
}

std::optional<QByteArray> encode_with(const QString& text, const QString& code_page)
{
    if (code_page.isEmpty() || code_page == QLatin1String(UTF8_NAME))
        return text.toUtf8();
    return encode_code_page(text, code_page);
}

bool round_trips_in(QByteArrayView bytes, const QString& code_page)
{
    if (code_page.isEmpty() || code_page == QLatin1String(UTF8_NAME))
        return is_valid_utf8(bytes);
    // Western decoding falls back to a table that gives every byte a character of its own.
    if (code_page == WESTERN || code_page.compare(WESTERN, Qt::CaseInsensitive) == 0)
        return true;
    return round_trips(bytes, code_page);
}

QString decode_text_file(const QByteArray& bytes, const QString& preferred)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Plain ASCII (most definition files) is valid UTF-8, which the guess
    // would take: there is nothing to guess.
    unsigned char high = 0;
    for (const char c : body)
        high |= static_cast<unsigned char>(c);
    if (high < 0x80)
        return QString::fromLatin1(body);
    return decode_with(body, guess_encoding(body, preferred).code_page);
}

} // namespace taviro
