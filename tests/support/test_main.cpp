#include "test_support.h"

#include <QTest>
#ifdef TAVIRO_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <string>
#include <vector>

// Runs every test class registered with TAVIRO_TEST in this program. With
// TAVIRO_TEST_OUTPUT set to a folder, each class also writes its results to
// <folder>/<class>.txt (for runners that cannot read the console, as under
// Wine).
int main(int argc, char** argv)
{
    // Wine hands no QT_* variable to a Windows program: a runner passes
    // them as TAVIRO_QT_* instead.
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList()) {
        const qsizetype eq = entry.indexOf(u'=');
        if (entry.startsWith(QLatin1String("TAVIRO_QT_")) && eq > 0)
            qputenv(entry.mid(7, eq - 7).toLocal8Bit().constData(), entry.mid(eq + 1).toLocal8Bit());
    }
    // Caches and the like go to a test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
    const QString output = qEnvironmentVariable("TAVIRO_TEST_OUTPUT");
    int failures = 0;
    for (auto& factory : taviro_test::registry()) {
        std::unique_ptr<QObject> test(factory());
        if (output.isEmpty()) {
            failures += QTest::qExec(test.get(), argc, argv);
            continue;
        }
        const QString file = QDir(output).filePath(QString::fromLatin1(test->metaObject()->className()) + QStringLiteral(".txt"));
        std::vector<std::string> args(argv, argv + argc);
        for (const QString& a : {QStringLiteral("-o"), file + QStringLiteral(",txt"), QStringLiteral("-o"), QStringLiteral("-,txt")})
            args.push_back(a.toStdString());
        std::vector<char*> args_c;
        for (std::string& a : args)
            args_c.push_back(a.data());
        failures += QTest::qExec(test.get(), int(args_c.size()), args_c.data());
    }
    return failures == 0 ? 0 : 1;
}
