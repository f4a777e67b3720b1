#include "test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace taviro_test {

std::vector<Factory>& registry()
{
    // Created at the first call, so Registrar objects in other source files can add to it during
    // static initialisation, whatever order those files are initialised in.
    static std::vector<Factory> r;
    return r;
}

TempDir::TempDir()
{
    dir_.setAutoRemove(true);
}

QString TempDir::file(const QString& rel) const
{
    return QDir(dir_.path()).filePath(rel);
}

QString TempDir::write(const QString& rel, const QByteArray& bytes) const
{
    const QString p = file(rel);
    // QFile::open() does not create folders, so for "a/b.txt" the folder "a" has to be made first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(p));
    f.write(bytes);
    return p;
}

QByteArray TempDir::read(const QString& rel) const
{
    QFile f(file(rel));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempDir::exists(const QString& rel) const
{
    return QFileInfo::exists(file(rel));
}

QString TempDir::mkdir(const QString& rel) const
{
    QDir().mkpath(file(rel));
    return file(rel);
}

QString TempDir::install_stand_in(const QString& rel_folder, const QString& name) const
{
    const QString folder = rel_folder.isEmpty() ? dir_.path() : mkdir(rel_folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy() does not overwrite, so an earlier copy has to go first or a second install
    // under the same name would stop the test program.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(TAVIRO_STAND_IN), target))
        qFatal("cannot copy the engine stand-in");
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return target;
}

std::vector<Launch> read_launches(const QString& engine_folder)
{
    std::vector<Launch> out;
    QFile f(QDir(engine_folder).filePath(QStringLiteral("launches.log")));
    // No log yet counts as no launches, which lets wait_for_launches() poll before the first
    // start.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // A line break at the end of the log leaves an empty last piece after split(), which must
        // not count as a launch.
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        Launch l;
        // The stand-in writes the system's own separators.
        l.cwd = QDir::fromNativeSeparators(o.value(QStringLiteral("cwd")).toString());
        l.program = QDir::fromNativeSeparators(o.value(QStringLiteral("program")).toString());
        for (const QJsonValue& v : o.value(QStringLiteral("args")).toArray())
            l.args << v.toString();
        out.push_back(l);
    }
    return out;
}

bool wait_for_launches(const QString& engine_folder, int count, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        if (static_cast<int>(read_launches(engine_folder).size()) >= count)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    // One more look after the deadline catches a launch recorded during the last sleep. It is also
    // the sole check when timeout_ms is 0.
    return static_cast<int>(read_launches(engine_folder).size()) >= count;
}

void make_unstartable(const QString& path)
{
    if constexpr (taviro::platform::WINDOWS) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("not a program") < 0)
            qFatal("cannot overwrite %s", qPrintable(path));
    } else if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        qFatal("cannot take the run bit of %s", qPrintable(path));
    }
}

void make_startable(const QString& path)
{
    if constexpr (taviro::platform::WINDOWS) {
        // The file made by make_unstartable() is still there, and QFile::copy() would refuse to
        // replace it.
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(TAVIRO_STAND_IN), path))
            qFatal("cannot copy the engine stand-in");
    } else if (!QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser)) {
        qFatal("cannot give the run bit to %s", qPrintable(path));
    }
}

QString fixture(const QString& rel)
{
    return QDir(QStringLiteral(TAVIRO_FIXTURES)).filePath(rel);
}

QByteArray read_fixture(const QString& rel)
{
    QFile f(fixture(rel));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(rel));
    return f.readAll();
}

} // namespace taviro_test
