#include "app/engine_launcher.h"

#include "app/engine_launch.h"
#include "i18n/translations.h"

#include <QDir>
#include <mutex>
#include <system_error>
#include <thread>

namespace taviro {

// Shared with the waiting threads: the launcher while it lives, then null, so
// a thread that wakes after the launcher is gone posts nothing.
struct EngineLauncher::Relay {
    std::mutex mutex;
    EngineLauncher* target = nullptr;
};

EngineLauncher::EngineLauncher(QObject* parent)
    : QObject(parent)
    , relay_(std::make_shared<Relay>())
{
    relay_->target = this;
}

EngineLauncher::~EngineLauncher()
{
    std::lock_guard lock(relay_->mutex);
    relay_->target = nullptr;
}

EngineLauncher::Launch EngineLauncher::launch(const QStringList& arguments, const QString& engine_folder)
{
    Launch result;
    if (running()) {
        result.error = t(QStringLiteral("engine_busy"));
        return result;
    }
    const QString exe = resolve_engine_executable(engine_folder);
    if (exe.isEmpty()) {
        result.error = t(QStringLiteral("could_not_start"),
                         {{QStringLiteral("path"), QDir::toNativeSeparators(QDir(engine_folder).filePath(engine_executable_display_name(engine_folder)))}});
        return result;
    }
    const LaunchResult started = start_engine(exe, arguments, engine_folder);
    if (!started.started) {
        result.error = started.error;
        return result;
    }
    result.token = ++last_token_;
    running_token_ = result.token;
    try {
        std::thread([relay = relay_, pid = started.pid, token = result.token] {
            const int code = wait_for_process_exit(pid);
            std::lock_guard lock(relay->mutex);
            if (EngineLauncher* target = relay->target)
                QMetaObject::invokeMethod(target, [target, token, code] { target->on_exit(token, code); }, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the engine runs, but nothing can tell when
        // it ends, so it is not held against the next launch.
        running_token_ = 0;
        QMetaObject::invokeMethod(this, [this, token = result.token] { emit finished(token, -1); }, Qt::QueuedConnection);
        return result;
    }
    emit running_changed(true);
    return result;
}

void EngineLauncher::on_exit(int token, int exit_code)
{
    if (token == running_token_) {
        running_token_ = 0;
        emit running_changed(false);
    }
    emit finished(token, exit_code);
}

} // namespace taviro
