#include "test_support.h"

#include <QTest>
#ifdef TAVIRO_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

// Runs every test class registered with TAVIRO_TEST in this program.
int main(int argc, char** argv)
{
    TestApplication app(argc, argv);
    int failures = 0;
    for (auto& factory : taviro_test::registry()) {
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
