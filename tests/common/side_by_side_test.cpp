#include "test_support.h"

#include "common/side_by_side.h"

#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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
};

TAVIRO_TEST(SideBySideTest)
#include "side_by_side_test.moc"
