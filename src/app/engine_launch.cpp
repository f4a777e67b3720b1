/*
 * Finds the engine executable in a folder, starts it detached and waits for its end by process id
 * alone. Starting hands back only the pid, so the wait has to find the process again through the
 * system. Windows waits on a handle and can read the exit code; elsewhere the pid is polled and
 * the result is -1.
 */
#include "engine_launch.h"

#include "common/platform.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace taviro {

QStringList engine_executable_names()
{
    QStringList names;
    for (const char* name : platform::ENGINE_EXECUTABLE_NAMES)
        names << QString::fromLatin1(name);
    return names;
}

QString resolve_engine_executable(const QString& engine_folder)
{
    if (engine_folder.isEmpty())
        return {};
    const QDir dir(engine_folder);
    for (const QString& name : engine_executable_names()) {
        const QString candidate = dir.filePath(name);
        const QFileInfo info(candidate);
        // A folder with a matching name is passed over and the next name is tried.
        if (info.exists() && info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

QString engine_executable_display_name(const QString& engine_folder)
{
    const QString found = resolve_engine_executable(engine_folder);
    return found.isEmpty() ? engine_executable_names().constFirst() : QFileInfo(found).fileName();
}

QStringList get_resolution_flags()
{
    return {QStringLiteral("-width"), QStringLiteral("1280"), QStringLiteral("-height"), QStringLiteral("720"),
            QStringLiteral("-windowed")};
}

LaunchResult start_engine(const QString& executable, const QStringList& args, const QString& working_dir)
{
    LaunchResult result;
    QProcess process;
    process.setProgram(executable);
    process.setArguments(args);
    process.setWorkingDirectory(working_dir);
    // The engine reads end of file at once instead of sharing this program's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    result.started = process.startDetached(&result.pid);
    if (!result.started) {
        const QString path = QDir::toNativeSeparators(executable);
        const QString system = process.errorString();
        // QProcess's generic text explains nothing, so the message then gives the path alone.
        result.error = system.isEmpty() || system == QLatin1String("Unknown error")
                           ? t(QStringLiteral("could_not_start"), {{QStringLiteral("path"), path}})
                           : t(QStringLiteral("could_not_start_reason"), {{QStringLiteral("path"), path}, {QStringLiteral("system"), system}});
    }
    return result;
}

#ifdef Q_OS_WIN
int wait_for_process_exit(qint64 pid)
{
    // Waiting needs SYNCHRONIZE, reading the exit code the query right.
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return -1;
    WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    // The open handle keeps the code readable after the exit. Large codes turn negative:
    // 0xC0000005 becomes -1073741819.
    const int result = GetExitCodeProcess(h, &code) ? static_cast<int>(code) : -1;
    CloseHandle(h);
    return result;
}
#else
static bool process_alive(qint64 pid)
{
    // Signal 0 only probes. Errors other than ESRCH, such as EPERM, still mean the process exists.
    // The pid must be positive, since kill() takes 0 and negative values as process groups.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
#ifdef Q_OS_LINUX
    // A detached process is re-parented; if nothing reaps it, it lingers as a
    // zombie that kill() still finds.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        // The state letter follows the parenthesised name, which may itself hold ')'. In "42 (a)
        // b) Z" the last one is at index 8 and the state at 10.
        const qsizetype close = s.lastIndexOf(')');
        if (close >= 0 && close + 2 < s.size() && (s[close + 2] == 'Z' || s[close + 2] == 'X'))
            return false;
    } else {
        return false;
    }
#endif
    return true;
}

int wait_for_process_exit(qint64 pid)
{
    // The detached engine is no child of ours: its exit code is not ours to read.
    if (pid <= 0)
        return -1;
    // The end is noticed up to about 100 ms late.
    while (process_alive(pid))
        QThread::msleep(100);
    return -1;
}
#endif

} // namespace taviro
