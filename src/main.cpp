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
                                            std::mt19937(seed()), dialogs);
    window.show();
    return app.exec();
}
