#pragma once
// Watches one detached engine process from a waiting thread and reports on
// this object's thread when it has ended, so the launch buttons know when
// the engine they started is gone.

#include <QObject>
#include <memory>

namespace taviro {

class EngineWatch : public QObject {
    Q_OBJECT
public:
    explicit EngineWatch(QObject* parent = nullptr);
    ~EngineWatch() override;

    // Starts watching `pid`; running() is true until finished() is emitted.
    void watch(qint64 pid);
    bool running() const { return running_; }

signals:
    void finished();

private:
    struct Relay;
    void on_exit(int serial);

    std::shared_ptr<Relay> relay_;
    bool running_ = false;
    int serial_ = 0;
};

} // namespace taviro
