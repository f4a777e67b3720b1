#include "app/engine_watch.h"

#include "app/engine_launch.h"

#include <mutex>
#include <thread>

namespace taviro {

// Shared with the waiting threads: the watch while it lives, then null, so a
// thread that wakes after the watch is gone posts nothing.
struct EngineWatch::Relay {
    std::mutex mutex;
    EngineWatch* target = nullptr;
};

EngineWatch::EngineWatch(QObject* parent)
    : QObject(parent)
    , relay_(std::make_shared<Relay>())
{
    relay_->target = this;
}

EngineWatch::~EngineWatch()
{
    std::lock_guard lock(relay_->mutex);
    relay_->target = nullptr;
}

void EngineWatch::watch(qint64 pid)
{
    running_ = true;
    const int serial = ++serial_;
    std::thread([relay = relay_, pid, serial] {
        wait_for_process_exit(pid);
        std::lock_guard lock(relay->mutex);
        if (EngineWatch* target = relay->target)
            QMetaObject::invokeMethod(target, [target, serial] { target->on_exit(serial); }, Qt::QueuedConnection);
    }).detach();
}

void EngineWatch::on_exit(int serial)
{
    // Only the process watched last decides; an older one has been replaced.
    if (serial != serial_ || !running_)
        return;
    running_ = false;
    emit finished();
}

} // namespace taviro
