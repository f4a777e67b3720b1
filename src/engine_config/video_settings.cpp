/*
 * Translates video settings between the engine's files and the drop-downs. On a load,
 * apply_loaded_config looks up each option under its possible names, sends the JSON value through
 * a rule and stores the drop-down's text; a value no rule can read is stored as it stands. On a
 * save, video_entries turns the words back into 1 and 0. A VSync of true thus becomes Enabled and
 * goes back as 1, while a VSync of 2 passes both ways unchanged.
 */
#include "engine_config/video_settings.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace taviro {

// The order of the table is the order of the rows on the page, and RenderMode has to stay first
// because renderer_rule takes the front entry. A new option also needs its lines in
// apply_loaded_config and video_entries, which name the keys one by one.
const std::vector<VideoOption>& VIDEO_OPTIONS()
{
    static const std::vector<VideoOption> options = {
        {QStringLiteral("RenderMode"), {QStringLiteral("OpenGL 3.3"), QStringLiteral("OpenGL 2.1"), QStringLiteral("Vulkan 1.3")}, QStringLiteral("OpenGL 3.3")},
        {QStringLiteral("GameWidth"), {QStringLiteral("640"), QStringLiteral("960"), QStringLiteral("1280"), QStringLiteral("1600"), QStringLiteral("1920"), QStringLiteral("2560")}, QStringLiteral("1280")},
        {QStringLiteral("GameHeight"), {QStringLiteral("480"), QStringLiteral("720"), QStringLiteral("900"), QStringLiteral("1080"), QStringLiteral("1440")}, QStringLiteral("720")},
        {QStringLiteral("Fullscreen"), {QStringLiteral("Yes"), QStringLiteral("No")}, QStringLiteral("No")},
        {QStringLiteral("VSync"), {QStringLiteral("Enabled"), QStringLiteral("Disabled")}, QStringLiteral("Enabled")},
        {QStringLiteral("KeepAspect"), {QStringLiteral("Enabled"), QStringLiteral("Disabled")}, QStringLiteral("Enabled")},
        {QStringLiteral("Stretched"), {QStringLiteral("Yes"), QStringLiteral("No")}, QStringLiteral("Yes")},
        {QStringLiteral("MSAA"), {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")}, QStringLiteral("0")},
        {QStringLiteral("WindowedBorderless"), {QStringLiteral("Yes"), QStringLiteral("No")}, QStringLiteral("No")},
    };
    return options;
}

// Strings are taken without the JSON quotes that dump would add. Numbers and null go through dump,
// so null gives the word null.
QString config_value_text(const ordered_json& value)
{
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // The replace handler swaps bytes that are not valid UTF-8 for a replacement character, where
    // the default would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

namespace {

const QStringList& truthy_words()
{
    static const QStringList words = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("enabled")};
    return words;
}

const QStringList& falsy_words()
{
    static const QStringList words = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("disabled")};
    return words;
}

} // namespace

// Has no third outcome: a word outside truthy_words, such as 2, gives no. yes_no_rule is the
// variant that reports such a word.
QString _yn(const ordered_json& value, const QString& yes, const QString& no)
{
    return truthy_words().contains(config_value_text(value).trimmed().toLower()) ? yes : no;
}

QString _en(const ordered_json& value)
{
    return _yn(value, QStringLiteral("Enabled"), QStringLiteral("Disabled"));
}

// Outer blanks and case are ignored, so " TRUE " gives yes. An empty optional tells the caller to
// keep the file's own text.
std::optional<QString> yes_no_rule(const ordered_json& value, const QString& yes, const QString& no)
{
    const QString word = config_value_text(value).trimmed().toLower();
    if (truthy_words().contains(word))
        return yes;
    if (falsy_words().contains(word))
        return no;
    return std::nullopt;
}

// Takes everything but its four words as 0, even on, so video_entries calls it just for the
// drop-downs' own words.
QString yn01(const QString& text)
{
    const QString lower = text.toLower();
    const bool yes = lower == QLatin1String("yes") || lower == QLatin1String("enabled") || lower == QLatin1String("true") || lower == QLatin1String("1");
    return yes ? QStringLiteral("1") : QStringLiteral("0");
}

// Cuts a decimal number down to a whole one: 1280.9 gives 1280 and 1e3 gives 1000. Other text,
// such as 0x500 or inf, gives no value.
std::optional<QString> number_rule(const ordered_json& value)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = config_value_text(value).trimmed();
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    // A text such as 1e999 fits the pattern but exceeds a double.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double whole = std::trunc(d);
    // Converting a double beyond the range of qint64 is undefined, and that range ends near
    // 9.22e18. Larger numbers are printed from the double itself, so 1e19 gives 1 followed by 19
    // zeros.
    if (std::fabs(whole) < 9.0e18)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

// The text is neither trimmed nor changed in case, so opengl 3.3 is not taken for OpenGL 3.3 and
// appears as an extra entry on the page.
QString renderer_rule(const ordered_json& value)
{
    const QString text = config_value_text(value);
    for (const QString& offered : VIDEO_OPTIONS().front().values)
        if (text == offered)
            return offered;
    return text;
}

// Changes just the options found in config; the others keep what values held before. Each list
// below names the preferred key first.
void apply_loaded_config(const FlatConfig& config, QHash<QString, QString>& values)
{
    auto names = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list)
            out << QString::fromLatin1(n);
        return out;
    };
    // A value none of the rules reads is kept as the file has it, so a Save
    // writes back what the engine had unless the user picks another value.
    const auto number = [](const ordered_json& v) { return number_rule(v).value_or(config_value_text(v)); };
    const auto yes_no = [](const ordered_json& v, const char* yes, const char* no) {
        return yes_no_rule(v, QLatin1String(yes), QLatin1String(no)).value_or(config_value_text(v));
    };
    if (const auto v = _lookup_config(config, names({"RenderMode", "renderMode", "Renderer"})))
        values[QStringLiteral("RenderMode")] = renderer_rule(*v);
    if (const auto v = _lookup_config(config, names({"GameWidth", "Width", "gameWidth"})))
        values[QStringLiteral("GameWidth")] = number(*v);
    if (const auto v = _lookup_config(config, names({"GameHeight", "Height", "gameHeight"})))
        values[QStringLiteral("GameHeight")] = number(*v);
    if (const auto v = _lookup_config(config, names({"Fullscreen", "fullscreen"})))
        values[QStringLiteral("Fullscreen")] = yes_no(*v, "Yes", "No");
    if (const auto v = _lookup_config(config, names({"VSync", "Vsync", "vsync"})))
        values[QStringLiteral("VSync")] = yes_no(*v, "Enabled", "Disabled");
    if (const auto v = _lookup_config(config, names({"KeepAspect", "keepAspect", "KeepAspectRatio"})))
        values[QStringLiteral("KeepAspect")] = yes_no(*v, "Enabled", "Disabled");
    if (const auto v = _lookup_config(config, names({"Stretched", "stretched"})))
        values[QStringLiteral("Stretched")] = yes_no(*v, "Yes", "No");
    if (const auto v = _lookup_config(config, names({"MSAA", "MSAASamples", "msaa"})))
        values[QStringLiteral("MSAA")] = number(*v);
    // Borderless counts when WindowedBorderless is absent; video_entries writes both keys from
    // this one value.
    if (const auto v = _lookup_config(config, names({"WindowedBorderless", "Borderless", "borderless", "WindowBorderless"})))
        values[QStringLiteral("WindowedBorderless")] = yes_no(*v, "Yes", "No");
}

std::vector<std::pair<QString, QString>> video_entries(const QHash<QString, QString>& values)
{
    auto v = [&values](const char* name) { return values.value(QString::fromLatin1(name)); };
    // The drop-downs' words become 1 or 0; a value kept from the file goes back as it was.
    static const QStringList words = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Enabled"), QStringLiteral("Disabled")};
    // The word test comes first because yn01 would turn a kept 2 into 0.
    auto flag = [&v](const char* name) {
        const QString text = v(name);
        return words.contains(text) ? yn01(text) : text;
    };
    return {
        {QStringLiteral("RenderMode"), v("RenderMode")},
        {QStringLiteral("GameWidth"), v("GameWidth")},
        {QStringLiteral("GameHeight"), v("GameHeight")},
        {QStringLiteral("Fullscreen"), flag("Fullscreen")},
        {QStringLiteral("VSync"), flag("VSync")},
        {QStringLiteral("KeepAspect"), flag("KeepAspect")},
        {QStringLiteral("Stretched"), flag("Stretched")},
        {QStringLiteral("MSAA"), v("MSAA")},
        {QStringLiteral("WindowedBorderless"), flag("WindowedBorderless")},
        {QStringLiteral("Borderless"), flag("WindowedBorderless")},
    };
}

} // namespace taviro
