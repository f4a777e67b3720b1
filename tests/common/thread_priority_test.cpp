#include "test_support.h"

#include "common/thread_priority.h"

#include <QTest>
#include <thread>

Q_DECLARE_METATYPE(taviro::Lowered)

// The start-up reading's threads give way to the window's: a lowered thread
// is lower than before, and the thread that started it keeps its priority.
class ThreadPriorityTest : public QObject {
    Q_OBJECT
private slots:
    void lowers_only_the_calling_thread_data()
    {
        QTest::addColumn<taviro::Lowered>("how");
        QTest::addColumn<int>("linux_nice"); // from a thread at nice 0
        QTest::newRow("one step") << taviro::Lowered::OneStep << 5;
        QTest::newRow("fully") << taviro::Lowered::Fully << 19;
    }
    void lowers_only_the_calling_thread()
    {
        QFETCH(taviro::Lowered, how);
        QFETCH(int, linux_nice);
        const int caller = taviro::this_thread_priority();
        int before = 0;
        int after = 0;
        int started_after = 0;
        std::thread([&] {
            before = taviro::this_thread_priority();
            taviro::lower_this_thread_priority(how);
            after = taviro::this_thread_priority();
            std::thread([&] { started_after = taviro::this_thread_priority(); }).join();
        }).join();
        QCOMPARE(taviro::this_thread_priority(), caller);
#if defined(Q_OS_LINUX)
        // Nice values: higher is lower; a thread started then inherits it.
        QCOMPARE(after, std::min(19, before + linux_nice));
        QCOMPARE(started_after, after);
#elif defined(Q_OS_WIN)
        QVERIFY(after < before);
        Q_UNUSED(linux_nice);
        Q_UNUSED(started_after);
#else
        Q_UNUSED(before);
        Q_UNUSED(after);
        Q_UNUSED(linux_nice);
        Q_UNUSED(started_after);
#endif
    }
};

TAVIRO_TEST(ThreadPriorityTest)
#include "thread_priority_test.moc"
