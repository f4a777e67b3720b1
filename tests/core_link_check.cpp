// Linked with every object of the core library and Qt Core alone (see
// tests/CMakeLists.txt): a core file that uses anything of QtGui or QtWidgets
// leaves an undefined reference and this program does not link.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::puts("taviro_core links with Qt Core alone");
    return 0;
}
