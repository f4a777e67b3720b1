/*
 * Times a start of the configurator from outside the process, taking the appearance of its
 * settings file as the end. The timing function prepares a private folder with a copy of the
 * executable, starts the watch and then the process, and lets the watch block until the file
 * exists. The clock is shared with the watch, so launching counts towards both the result and the
 * time limit.
 */
#include "bench_black_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

const char SETTINGS_FILE[] = "Taviro_Configurator.ini";

// Waits until `folder` holds the settings file; false after `limit_ms`.
class SettingsWatch {
public:
    explicit SettingsWatch(const QString& folder)
        : path_(QDir(folder).filePath(QString::fromLatin1(SETTINGS_FILE)))
    {
#ifdef Q_OS_LINUX
        // The file is written to a temporary and renamed into place.
        fd_ = inotify_init1(IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
#endif
    }
    ~SettingsWatch()
    {
#ifdef Q_OS_LINUX
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }

    bool wait(const QElapsedTimer& clock, qint64 limit_ms) const
    {
        while (!QFileInfo::exists(path_)) {
            // The time left is worked out anew on each pass: with a limit of 60000 and 59990 ms
            // gone, poll waits 10 ms at most.
            const qint64 left = limit_ms - clock.elapsed();
            if (left <= 0)
                return false;
#ifdef Q_OS_LINUX
            if (fd_ >= 0) {
                pollfd p{fd_, POLLIN, 0};
                // Any file finished in the folder wakes poll, so the loop checks the path again.
                // Reading empties the queue; unread events would make the next poll return at
                // once.
                if (::poll(&p, 1, int(left)) > 0) {
                    alignas(inotify_event) char events[4096];
                    (void)::read(fd_, events, sizeof events);
                }
                continue;
            }
#endif
            QThread::msleep(1);
        }
        return true;
    }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace

std::optional<double> time_until_settings_written(const QString& executable, const QString& engine_folder)
{
    const QString folder = QDir(engine_folder).filePath(QStringLiteral("configurator_black_box"));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QFileInfo(executable).fileName());
    if (QFileInfo(copy).lastModified() != QFileInfo(executable).lastModified()) {
        QFile::remove(copy);
        if (!QFile::copy(executable, copy))
            return std::nullopt;
        QFile(copy).setFileTime(QFileInfo(executable).lastModified(), QFileDevice::FileModificationTime);
    }
    // A file left from an earlier run would end the wait at its first check.
    QFile::remove(QDir(folder).filePath(QString::fromLatin1(SETTINGS_FILE)));

    // Must exist before the program starts, so that an early write is queued as an event.
    const SettingsWatch watch(folder);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(copy, {});
    const bool written = program.waitForStarted() && watch.wait(clock, 60000);
    // Read before the kill, so stopping the program is not timed.
    const double ms = clock.nsecsElapsed() / 1e6;
    program.kill();
    program.waitForFinished();
    if (!written)
        return std::nullopt;
    return ms;
}
