#pragma once
// The window a match opens in (START, Preview and the tournament's Fight): the
// fixed 1280 by 720 window by default, or, when the player switches it on, the
// size and full-screen choice of the video settings page.

#include <QString>
#include <QStringList>

namespace taviro {

struct MatchWindow {
    // The video page's switch "Matches use these video settings".
    bool use_video_settings = false;
    // The video page's values (kept up to date by the page).
    QString width = QStringLiteral("1280");
    QString height = QStringLiteral("720");
    bool fullscreen = false;
};

// The window options of a match command line: -width W -height H, then
// -windowed unless the window is full screen. Off, the fixed 1280 by 720
// window; on, the page's size, where a value that is no positive whole number
// (a text kept from the engine's file) falls back to the fixed one.
QStringList match_window_arguments(const MatchWindow& window);

} // namespace taviro
