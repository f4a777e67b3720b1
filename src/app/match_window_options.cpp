/*
 * Builds the window part of the match command line, either from the fixed flags or from the video
 * page's texts.
 */
#include "app/match_window_options.h"

#include "app/engine_launch.h"

namespace taviro {

namespace {

QString positive_whole_or(const QString& text, const char* fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // " 1920 " gives "1920"; "0", "-5", "abc", an empty text or a number too large for int gives
    // the fallback.
    return ok && value > 0 ? QString::number(value) : QString::fromLatin1(fallback);
}

} // namespace

QStringList match_window_arguments(const MatchWindow& window)
{
    if (!window.use_video_settings)
        return get_resolution_flags();
    QStringList args{QStringLiteral("-width"), positive_whole_or(window.width, "1280"), QStringLiteral("-height"),
                     positive_whole_or(window.height, "720")};
    if (!window.fullscreen)
        args << QStringLiteral("-windowed");
    return args;
}

} // namespace taviro
