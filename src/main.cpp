#include "app/message_dialogs.h"
#include "app/taviro_configurator.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <random>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taviro Configurator"));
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
