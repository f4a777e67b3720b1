#include "engine_config/video_settings.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace taviro {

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

QString config_value_text(const ordered_json& value)
{
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString _yn(const ordered_json& value, const QString& yes, const QString& no)
{
    static const QStringList truthy = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("enabled")};
    return truthy.contains(config_value_text(value).trimmed().toLower()) ? yes : no;
}

QString _en(const ordered_json& value)
{
    return _yn(value, QStringLiteral("Enabled"), QStringLiteral("Disabled"));
}

QString yn01(const QString& text)
{
    const QString lower = text.toLower();
    const bool yes = lower == QLatin1String("yes") || lower == QLatin1String("enabled") || lower == QLatin1String("true") || lower == QLatin1String("1");
    return yes ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<QString> number_rule(const ordered_json& value)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = config_value_text(value).trimmed();
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double whole = std::trunc(d);
    if (std::fabs(whole) < 9.0e18)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

QString renderer_rule(const ordered_json& value)
{
    const QString text = config_value_text(value);
    if (text.contains(QLatin1String("2.1")))
        return QStringLiteral("OpenGL 2.1");
    if (text.contains(QLatin1String("Vulkan")) || text.contains(QLatin1String("vk"), Qt::CaseInsensitive))
        return QStringLiteral("Vulkan 1.3");
    return QStringLiteral("OpenGL 3.3");
}

void apply_loaded_config(const FlatConfig& config, QHash<QString, QString>& values)
{
    auto names = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list)
            out << QString::fromLatin1(n);
        return out;
    };
    if (const auto v = _lookup_config(config, names({"RenderMode", "renderMode", "Renderer"})))
        values[QStringLiteral("RenderMode")] = renderer_rule(*v);
    if (const auto v = _lookup_config(config, names({"GameWidth", "Width", "gameWidth"})))
        if (const auto n = number_rule(*v))
            values[QStringLiteral("GameWidth")] = *n;
    if (const auto v = _lookup_config(config, names({"GameHeight", "Height", "gameHeight"})))
        if (const auto n = number_rule(*v))
            values[QStringLiteral("GameHeight")] = *n;
    if (const auto v = _lookup_config(config, names({"Fullscreen", "fullscreen"})))
        values[QStringLiteral("Fullscreen")] = _yn(*v);
    if (const auto v = _lookup_config(config, names({"VSync", "Vsync", "vsync"})))
        values[QStringLiteral("VSync")] = _en(*v);
    if (const auto v = _lookup_config(config, names({"KeepAspect", "keepAspect", "KeepAspectRatio"})))
        values[QStringLiteral("KeepAspect")] = _en(*v);
    if (const auto v = _lookup_config(config, names({"Stretched", "stretched"})))
        values[QStringLiteral("Stretched")] = _yn(*v);
    if (const auto v = _lookup_config(config, names({"MSAA", "MSAASamples", "msaa"})))
        values[QStringLiteral("MSAA")] = number_rule(*v).value_or(QStringLiteral("0"));
    if (const auto v = _lookup_config(config, names({"WindowedBorderless", "Borderless", "borderless", "WindowBorderless"})))
        values[QStringLiteral("WindowedBorderless")] = _yn(*v);
}

std::vector<std::pair<QString, QString>> video_entries(const QHash<QString, QString>& values)
{
    auto v = [&values](const char* name) { return values.value(QString::fromLatin1(name)); };
    return {
        {QStringLiteral("RenderMode"), v("RenderMode")},
        {QStringLiteral("GameWidth"), v("GameWidth")},
        {QStringLiteral("GameHeight"), v("GameHeight")},
        {QStringLiteral("Fullscreen"), yn01(v("Fullscreen"))},
        {QStringLiteral("VSync"), yn01(v("VSync"))},
        {QStringLiteral("KeepAspect"), yn01(v("KeepAspect"))},
        {QStringLiteral("Stretched"), yn01(v("Stretched"))},
        {QStringLiteral("MSAA"), v("MSAA")},
        {QStringLiteral("WindowedBorderless"), yn01(v("WindowedBorderless"))},
        {QStringLiteral("Borderless"), yn01(v("WindowedBorderless"))},
    };
}

} // namespace taviro
