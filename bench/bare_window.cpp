// The floor of "window visible": a bare Qt window (a main window holding one
// label, 1280 x 850), built with the same Qt as the configurator.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Taviro"), &window));
    window.resize(1280, 850);
    window.show();
    return app.exec();
}
