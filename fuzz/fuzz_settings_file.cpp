// The settings file: any bytes read without a crash; what is read and written
// again reads back the same.
#include "app/settings_file.h"

#include <cstdlib>

using namespace taviro;

static bool same(const OrderedStringMap& a, const OrderedStringMap& b)
{
    return a.entries() == b.entries();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsValues v = read_settings(bytes);
    // Values are single lines in the file; blanks at the ends are not kept.
    auto clean = [](QString s) { return s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed(); };
    v.engine_folder = clean(v.engine_folder);
    v.language = clean(v.language);
    OrderedStringMap names;
    for (const auto& [key, value] : v.char_names.entries())
        names.set(key, clean(value));
    v.char_names = names;
    v.stage_names.clear();
    v.stage_names.set(QString::fromUtf8(bytes.left(40)).remove(QChar(0xFFFD)), QStringLiteral("x"));
    const SettingsValues back = read_settings(write_settings(v, "\r\n"));
    if (back.engine_folder != v.engine_folder || back.language != v.language || !same(back.char_names, v.char_names)
        || !same(back.stage_names, v.stage_names))
        std::abort();
    return 0;
}
