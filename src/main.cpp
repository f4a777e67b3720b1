#include "app/message_dialogs.h"
#include "app/start_up_warm_up.h"
#include "app/taviro_configurator.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_WIN
namespace {

// Wine answers Qt's Windows font engine with outline metrics it cannot read,
// and the first text drawn crashes the program; FreeType draws the same
// fonts. Players run the program under Wine too.
bool running_under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace
#endif

int main(int argc, char** argv)
{
    // Begun before Qt, whose start-up (the display, the platform plugin)
    // leaves the second core idle.
    taviro::StartUpWarmUp warm_up;
    std::vector<char*> args(argv, argv + argc);
#ifdef Q_OS_WIN
    char platform_option[] = "-platform";
    char freetype_fonts[] = "windows:fontengine=freetype";
    const bool platform_chosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        || std::any_of(args.begin(), args.end(), [](const char* a) { return std::strcmp(a, "-platform") == 0; });
    if (running_under_wine() && !platform_chosen)
        args.insert(args.begin() + 1, {platform_option, freetype_fonts});
#endif
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    QApplication::setApplicationName(QStringLiteral("Taviro Configurator"));
    warm_up.finish();
    QMainWindow window;
    taviro::QtDialogs dialogs;
    std::random_device seed;
    taviro::TaviroConfigurator configurator(&window, QCoreApplication::applicationDirPath(), QLocale::system().name(),
                                            std::mt19937(seed()), dialogs,
                                            taviro::StartUpLoad::AfterFirstPaint);
    // Used by scripts/screenshots.sh to open the window on a given page and,
    // optionally, at a given size ("1000x650").
    if (qEnvironmentVariableIsSet("TAVIRO_SCREENSHOT_MODE")) {
        configurator.switch_tab(qEnvironmentVariable("TAVIRO_SHOT_PAGE", QStringLiteral("Quick Versus")));
        const QStringList size = qEnvironmentVariable("TAVIRO_SHOT_SIZE").split(QLatin1Char('x'));
        if (size.size() == 2)
            window.resize(size[0].toInt(), size[1].toInt());
    }
    window.show();
    return app.exec();
}
