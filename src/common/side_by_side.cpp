#include "side_by_side.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace taviro {

size_t threads_for_cores()
{
    // The cores this process may run on, not the machine's: a program held
    // to two of them (a container's share, a CPU set) that started a thread
    // per core of the machine would crowd its own window thread.
    return std::min(size_t(std::max(1, QThread::idealThreadCount())), size_t(4));
}

size_t side_by_side_threads(size_t count, size_t per_thread)
{
    // With 100 per thread, 99 items give 1 thread and 250 give 3, within the core limit.
    return std::min(threads_for_cores(), count / std::max<size_t>(per_thread, 1) + 1);
}

void for_each_side_by_side(size_t count, size_t per_thread, const std::function<void(size_t item, size_t thread)>& work)
{
    std::atomic<size_t> next{0};
    const auto run = [&](size_t thread) {
        for (size_t item = next++; item < count; item = next++)
            work(item, thread);
    };
    std::vector<std::thread> helpers;
    const size_t threads = side_by_side_threads(count, per_thread);
    helpers.reserve(threads - 1);
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(run, t);
    } catch (const std::system_error&) {
        // Fewer helpers: the items are shared by those there are.
    }
    run(0);
    // The helpers use next and work by reference, so they must end before this call returns.
    for (std::thread& t : helpers)
        t.join();
}

} // namespace taviro
