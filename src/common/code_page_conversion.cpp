/*
 * Converts text to and from a fixed set of legacy code pages, giving nullopt rather than a text
 * with replaced characters. Each conversion first looks its name up in CODE_PAGES; on Windows the
 * system functions then work by number, elsewhere Qt's converters work by ICU name and stay open
 * per thread. An unknown name gives nullopt even for empty input, while a known one gives an empty
 * result.
 */
#include "code_page_conversion.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <iterator>
#include <optional>
#endif

namespace taviro {

namespace {

// Lookups by text compare only `name`: "gbk" is found, "windows-936" is not, although it is the
// ICU name of the same entry.
struct CodePage {
    const char* name;     // shown and stored
    unsigned number;      // Windows code page
    const char* icu_name; // the same table under its ICU name
};

// Windows-1252 first: the Western code page of most published rosters.
constexpr CodePage CODE_PAGES[] = {
    {"windows-1252", 1252, "windows-1252"}, {"windows-1250", 1250, "windows-1250"},
    {"windows-1251", 1251, "windows-1251"}, {"GBK", 936, "windows-936"},
    {"Big5", 950, "windows-950"},           {"Shift_JIS", 932, "windows-31j"},
    {"EUC-KR", 949, "windows-949"},
};

// The result points into CODE_PAGES itself; the converter caches rely on that to work out their
// slot.
const CodePage* find(const QString& name)
{
    // Every conversion looks its code page up: the names as stored and
    // shown match exactly, and only other spellings need the slower
    // comparison that ignores letter case.
    for (const CodePage& cp : CODE_PAGES)
        if (name == QLatin1String(cp.name))
            return &cp;
    for (const CodePage& cp : CODE_PAGES)
        if (name.compare(QLatin1String(cp.name), Qt::CaseInsensitive) == 0)
            return &cp;
    return nullptr;
}

} // namespace

// 936 gives "GBK"; a number outside the table gives an empty string.
QString code_page_name(unsigned windows_number)
{
    for (const CodePage& cp : CODE_PAGES)
        if (cp.number == windows_number)
            return QString::fromLatin1(cp.name);
    return {};
}

QStringList legacy_code_page_names()
{
    QStringList out;
    for (const CodePage& cp : CODE_PAGES)
        out << QString::fromLatin1(cp.name);
    return out;
}

#ifdef Q_OS_WIN

std::optional<QString> decode_code_page(QByteArrayView bytes, const QString& code_page)
{
    const CodePage* cp = find(code_page);
    if (!cp)
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    // The first call only measures the result in UTF-16 units. The flag makes invalid bytes fail
    // with 0 instead of being replaced.
    const int n = MultiByteToWideChar(cp->number, MB_ERR_INVALID_CHARS, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    QString out(n, Qt::Uninitialized);
    MultiByteToWideChar(cp->number, MB_ERR_INVALID_CHARS, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::optional<QByteArray> encode_code_page(const QString& text, const QString& code_page)
{
    const CodePage* cp = find(code_page);
    if (!cp)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    BOOL lossy = FALSE;
    // Without the flag, a character missing from the code page could silently become a similar one
    // and `lossy` would stay unset. The second call needs the same flag, or its length might
    // differ from n.
    const int n = WideCharToMultiByte(cp->number, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy)
        return std::nullopt;
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(cp->number, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

QString system_code_page()
{
    return code_page_name(GetACP());
}

#else

// Opening a converter costs far more than converting a line: each thread
// keeps one of each per code page, and opens it again only after an error
// (which a stateless converter keeps reporting).
std::optional<QStringDecoder>& decoder_for(const CodePage* cp)
{
    thread_local std::array<std::optional<QStringDecoder>, std::size(CODE_PAGES)> decoders;
    // `cp` must come from CODE_PAGES: its distance from the start is the slot, 3 for GBK. Callers
    // get a reference to the slot, so their reset empties the cache itself.
    auto& d = decoders[size_t(cp - CODE_PAGES)];
    if (!d)
        d.emplace(cp->icu_name, QStringDecoder::Flag::Stateless);
    return d;
}

std::optional<QStringEncoder>& encoder_for(const CodePage* cp)
{
    thread_local std::array<std::optional<QStringEncoder>, std::size(CODE_PAGES)> encoders;
    auto& e = encoders[size_t(cp - CODE_PAGES)];
    if (!e)
        e.emplace(cp->icu_name, QStringEncoder::Flag::Stateless);
    return e;
}

std::optional<QString> decode_code_page(QByteArrayView bytes, const QString& code_page)
{
    const CodePage* cp = find(code_page);
    if (!cp)
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    std::optional<QStringDecoder>& decoder = decoder_for(cp);
    // The name is in the table, but Qt may have no converter for it.
    if (!decoder->isValid())
        return std::nullopt;
    // decode() returns a proxy, and the conversion runs when that becomes a QString. With `auto`
    // here, hasError() would be asked before anything was decoded.
    QString out = decoder->decode(bytes);
    if (decoder->hasError()) {
        decoder.reset();
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> encode_code_page(const QString& text, const QString& code_page)
{
    const CodePage* cp = find(code_page);
    if (!cp)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    std::optional<QStringEncoder>& encoder = encoder_for(cp);
    if (!encoder->isValid())
        return std::nullopt;
    // As in decoding, the explicit type makes the conversion run before the error check.
    QByteArray out = encoder->encode(text);
    if (encoder->hasError()) {
        encoder.reset();
        return std::nullopt;
    }
    return out;
}

// The same empty answer Windows gives for a system code page outside the table.
QString system_code_page()
{
    return {};
}

#endif

} // namespace taviro
