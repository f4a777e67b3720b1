#pragma once
// Faults for the fault tests: each puts something in the way of one or more of
// the files the configurator writes, in ways that stop a write even for root
// (a folder where a file should be, a file where a folder should be, a file
// size limit that cuts every write short), and can be taken away again.

#include "app_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <memory>
#include <vector>
#endif

namespace taviro_test {

// The files Save writes, relative to the engine folder.
inline const QString SETTINGS = QStringLiteral("configurator/Taviro_Configurator.ini");
inline const QString ROSTER = QStringLiteral("data/select.def");
inline const QString CONFIG_INI = QStringLiteral("save/config.ini");
inline const QString CONFIG_JSON = QStringLiteral("save/config.json");

// An engine folder with a roster, two screenpacks, two characters and both
// engine config files, each holding something of its own to keep.
inline void write_fault_engine(const TempDir& engine)
{
    engine.write(ROSTER, "; roster\n[Characters]\nchars/kfm/kfm.def, stages/dojo.def\n\n"
                         "[ExtraStages]\nstages/dojo.def\n\n[Options]\narcade.maxmatches = 6\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/lina/lina.def", "[Info]\nname = \"Lina\"\n");
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n");
    engine.write("data/system.def", "[Info]\n");
    engine.write("data/sp1/system.def", "[Info]\n");
    engine.write(CONFIG_INI, "; engine\n[Config]\nMotif = data/system.def\n\n[Sound]\nMasterVolume = 80\n");
    engine.write(CONFIG_JSON, "{\n  \"Motif\": \"data/system.def\",\n  \"Engine\": 7\n}");
}

// Every regular file below the folder with its bytes.
using Snapshot = std::map<QString, QByteArray>;
inline Snapshot snapshot(const QString& folder)
{
    Snapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[root.relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

// Compares two snapshots: the same files (no temporary left behind, none
// lost), each byte for byte the same except the `written` ones, which must
// now hold their marker.
inline void expect_only_written(const Snapshot& before, const Snapshot& after,
                                const std::map<QString, QString>& written = {})
{
    QStringList names_before, names_after;
    for (const auto& entry : before)
        names_before << entry.first;
    for (const auto& entry : after)
        names_after << entry.first;
    QCOMPARE(names_after, names_before);
    for (const auto& [name, bytes] : before) {
        const QByteArray now = after.at(name);
        if (const auto marker = written.find(name); marker != written.end())
            QVERIFY2(now.contains(marker->second.toUtf8()), qPrintable(name + QStringLiteral(" lacks ") + marker->second));
        else
            QVERIFY2(now == bytes, qPrintable(name + QStringLiteral(" was changed")));
    }
}

#ifdef Q_OS_UNIX
// Cuts every file write of this process short after `bytes` bytes while it
// lives: the write fails with "File too large" (the signal that would end the
// process is ignored meanwhile). Root is bound by it as well.
class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes)
    {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~WriteLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    bool active() const { return active_; }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = SIG_DFL;
    bool active_ = false;
};
#endif

#ifdef Q_OS_WIN
// Holds files open without sharing, as another program can on Windows: until
// the lock is let go, nothing can read, replace or delete them.
class FileLocks {
public:
    explicit FileLocks(const QStringList& paths)
    {
        for (const QString& path : paths) {
            const QString native = QDir::toNativeSeparators(path);
            HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                qFatal("cannot lock %s", qPrintable(native));
            handles_.push_back(h);
        }
    }
    ~FileLocks() { release(); }
    void release()
    {
        for (HANDLE h : handles_)
            CloseHandle(h);
        handles_.clear();
    }
    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;

private:
    std::vector<HANDLE> handles_;
};

// The system's own text for an error code, as programs show it.
inline QString system_message(DWORD code)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString out = QString::fromWCharArray(text).trimmed();
    LocalFree(text);
    return out;
}
#endif

// What stood in a write's way, and the system's own reasons for it (a part of
// the text the error box shows).
enum class Obstacle {
    FolderForFile,  // a folder where the file should be
    FileForFolder,  // a file where its folder should be
    CutShort,       // "write fails midway" (on Windows: the file held open)
    CutShortReplace // the same, met while replacing the file
};
inline QStringList reasons(Obstacle o)
{
#ifdef Q_OS_WIN
    switch (o) {
    case Obstacle::FolderForFile:
        return {system_message(ERROR_ACCESS_DENIED)};
    case Obstacle::FileForFolder:
        return {system_message(ERROR_PATH_NOT_FOUND)};
    case Obstacle::CutShort:
        return {system_message(ERROR_SHARING_VIOLATION)};
    case Obstacle::CutShortReplace:
        // A file held open can neither be written nor replaced.
        return {system_message(ERROR_SHARING_VIOLATION), system_message(ERROR_ACCESS_DENIED)};
    }
    return {};
#else
    return {o == Obstacle::FolderForFile || o == Obstacle::FileForFolder ? QStringLiteral("directory")
                                                                         : QStringLiteral("too large")};
#endif
}
inline QString reason(Obstacle o) { return reasons(o).constFirst(); }

// One named fault, put in place, with the way to take it away again.
struct Fault {
    QStringList blocked;          // engine-relative files the fault stops
    bool cut_writes_short = false; // run the action under a WriteLimit
    std::function<void()> remove;
};

// The faults by name:
//   "save is a file"         the engine's save folder is a regular file
//   "config.ini is a folder" / "config.json is a folder" / "roster is a folder"
//   "program folder is a file"  the settings file's folder is moved away and a
//                            file stands in its place
//   "write fails midway"     every write stops after a few bytes; Windows has
//                            no file size limit, so there the four files are
//                            held open without sharing instead
// `also`: more engine-relative files that "write fails midway" stops.
inline Fault make_fault(const TempDir& engine, const QString& name, const QStringList& also = {})
{
    Fault fault;
    const auto folder_for_file = [&engine, &fault](const QString& rel) {
        const QByteArray kept = engine.read(rel);
        QFile::remove(engine.file(rel));
        engine.mkdir(rel);
        fault.blocked = {rel};
        fault.remove = [&engine, rel, kept] {
            QDir(engine.file(rel)).removeRecursively();
            if (!kept.isEmpty())
                engine.write(rel, kept);
        };
    };
    if (name == QLatin1String("save is a file")) {
        QDir(engine.file(QStringLiteral("save"))).removeRecursively();
        engine.write(QStringLiteral("save"), "not a folder");
        fault.blocked = {CONFIG_INI, CONFIG_JSON};
        fault.remove = [&engine] { QFile::remove(engine.file(QStringLiteral("save"))); };
    } else if (name == QLatin1String("config.ini is a folder")) {
        folder_for_file(CONFIG_INI);
    } else if (name == QLatin1String("config.json is a folder")) {
        folder_for_file(CONFIG_JSON);
    } else if (name == QLatin1String("roster is a folder")) {
        folder_for_file(ROSTER);
    } else if (name == QLatin1String("program folder is a file")) {
        QDir().rename(engine.file(QStringLiteral("configurator")), engine.file(QStringLiteral("configurator.away")));
        engine.write(QStringLiteral("configurator"), "not a folder");
        fault.blocked = {SETTINGS};
        fault.remove = [&engine] {
            QFile::remove(engine.file(QStringLiteral("configurator")));
            QDir().rename(engine.file(QStringLiteral("configurator.away")), engine.file(QStringLiteral("configurator")));
        };
    } else if (name == QLatin1String("write fails midway")) {
        fault.blocked = QStringList{SETTINGS, ROSTER, CONFIG_INI, CONFIG_JSON} + also;
#ifdef Q_OS_WIN
        QStringList paths;
        for (const QString& rel : fault.blocked)
            paths << engine.file(rel);
        auto locks = std::make_shared<FileLocks>(paths);
        fault.remove = [locks] { locks->release(); };
#else
        fault.cut_writes_short = true;
        fault.remove = [] {};
#endif
    } else {
        qFatal("unknown fault %s", qPrintable(name));
    }
    return fault;
}

// Runs `action` with the fault in force.
inline void under_fault(const Fault& fault, const std::function<void()>& action)
{
    if (!fault.cut_writes_short) {
        action();
        return;
    }
#ifdef Q_OS_UNIX
    WriteLimit limit(8);
    QVERIFY(limit.active());
    action();
#else
    QSKIP("file size limits are a POSIX feature");
#endif
}

} // namespace taviro_test
