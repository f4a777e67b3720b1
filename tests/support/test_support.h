#pragma once
// Shared helpers of the test programs: registration of test classes, temporary
// engine folders with the engine stand-in, and reading its launch records.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include "common/platform.h"
#include <functional>
#include <memory>
#include <vector>

namespace taviro_test {

using Factory = std::function<QObject*()>;
std::vector<Factory>& registry();

struct Registrar {
    explicit Registrar(Factory f) { registry().push_back(std::move(f)); }
};

// A temporary folder to build an engine folder or a program folder in.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& rel) const;
    // Writes bytes to a file below the folder, creating folders on the way.
    QString write(const QString& rel, const QByteArray& bytes) const;
    QByteArray read(const QString& rel) const;
    bool exists(const QString& rel) const;
    QString mkdir(const QString& rel) const;
    // Copies the engine stand-in in as `name` (default: the engine's name on
    // this system, Taviro.exe on Windows and Taviro elsewhere).
    QString install_stand_in(const QString& rel_folder = {},
                             const QString& name = QString::fromLatin1(taviro::platform::NATIVE_ENGINE_EXECUTABLE)) const;

private:
    QTemporaryDir dir_;
};

// One launch recorded by the engine stand-in.
struct Launch {
    QString cwd;
    QStringList args; // without the program itself
    QString program;
};
// Every launch recorded in <engine>/launches.log, oldest first.
std::vector<Launch> read_launches(const QString& engine_folder);
// Waits (processing events) until at least `count` launches are recorded.
bool wait_for_launches(const QString& engine_folder, int count, int timeout_ms = 10000);

QString fixture(const QString& rel);
// The bytes of a fixture file (the test stops when it is missing).
QByteArray read_fixture(const QString& rel);

// The engine executable's name as install_stand_in() names it by default.
inline const QString ENGINE_EXE = QString::fromLatin1(taviro::platform::NATIVE_ENGINE_EXECUTABLE);

// Makes an installed engine impossible to start, the way the system allows
// even for an administrator: no run bit on POSIX systems; on Windows, which
// has no run bit, contents that are no program. make_startable() undoes it.
void make_unstartable(const QString& path);
void make_startable(const QString& path);

} // namespace taviro_test

#define TAVIRO_TEST(Class) \
    static taviro_test::Registrar taviro_registrar_##Class([] { return static_cast<QObject*>(new Class); });
