#pragma once
// The colour palette shared by every page, and the font helper.

#include <QString>

namespace taviro {

inline constexpr char BG_DARK[] = "#1a1a1a";
inline constexpr char BG_PANEL[] = "#252525";
inline constexpr char BG_TOP[] = "#0d0d0d";
inline constexpr char FG_WHITE[] = "#ffffff";
inline constexpr char FG_GRAY[] = "#aaaaaa";
inline constexpr char ACCENT[] = "#3a7bd5";
inline constexpr char BLUE[] = "#1e3a5f";
inline constexpr char RED[] = "#5f1e1e";
inline constexpr char BRACKET_BG[] = "#3a3a3a";
// The keyboard focus ring: amber stands out on the dark, accent and white backgrounds.
inline constexpr char FOCUS_RING[] = "#ffbf3f";

// "Segoe UI" where it exists; Qt falls back to the system sans elsewhere.
inline constexpr char UI_FONT[] = "Segoe UI";

// A style-sheet font declaration: family, size in points, weight.
inline QString font_css(int points, bool bold = false, const char* family = UI_FONT)
{
    return QStringLiteral("font-family: '%1'; font-size: %2pt;%3")
        .arg(QLatin1String(family))
        .arg(points)
        .arg(bold ? QStringLiteral(" font-weight: bold;") : QString());
}

} // namespace taviro
