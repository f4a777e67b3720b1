#include "test_support.h"

#include "common/side_by_side.h"

#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

// Work spread over the cores: every item is done exactly once, on a thread
// numbered below the count the caller sized its per-thread state for.
class SideBySideTest : public QObject {
    Q_OBJECT
private slots:
    void every_item_once_on_a_known_thread_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("per_thread");
        QTest::newRow("nothing") << 0 << 16;
        QTest::newRow("fewer than one thread's share") << 15 << 16;
        QTest::newRow("many") << 5000 << 16;
        QTest::newRow("no share given") << 100 << 0;
    }
    void every_item_once_on_a_known_thread()
    {
        QFETCH(int, count);
        QFETCH(int, per_thread);
        const size_t threads = taviro::side_by_side_threads(size_t(count), size_t(per_thread));
        QVERIFY(threads >= 1);
        QVERIFY(threads <= 4);
        if (count < per_thread)
            QCOMPARE(threads, size_t(1));
        const auto done = std::make_unique<std::atomic<int>[]>(size_t(count) + 1);
        std::vector<int> per_thread_items(threads, 0); // each thread writes its own slot only
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> misnumbered{0};
        taviro::for_each_side_by_side(size_t(count), size_t(per_thread), [&](size_t item, size_t thread) {
            // Checked afterwards: a test cannot fail from another thread.
            if (thread >= threads || (thread == 0) != (std::this_thread::get_id() == caller)) {
                ++misnumbered;
                return;
            }
            ++done[item];
            ++per_thread_items[thread];
        });
        QCOMPARE(misnumbered.load(), 0);
        int total = 0;
        for (int i = 0; i < count; ++i)
            QCOMPARE(done[size_t(i)].load(), 1);
        for (const int n : per_thread_items)
            total += n;
        QCOMPARE(total, count);
    }

#if defined(Q_OS_LINUX)
    // A process held to fewer cores than the machine has (a container's
    // share, a CPU set) spreads its work over those it may run on.
    void held_to_one_core_works_on_one_thread()
    {
        cpu_set_t allowed;
        QVERIFY(sched_getaffinity(0, sizeof allowed, &allowed) == 0);
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        QVERIFY(sched_setaffinity(0, sizeof one, &one) == 0);
        const size_t threads = taviro::threads_for_cores();
        const size_t for_many = taviro::side_by_side_threads(5000, 16);
        sched_setaffinity(0, sizeof allowed, &allowed);
        QCOMPARE(threads, size_t(1));
        QCOMPARE(for_many, size_t(1));
    }
#endif
};

TAVIRO_TEST(SideBySideTest)
#include "side_by_side_test.moc"
