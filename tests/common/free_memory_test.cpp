#include "test_support.h"

#include "common/free_memory.h"

#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// glibc keeps what is freed below a block still in use; handing it back is
// what keeps a big collection's reading from holding the process at its high
// mark. Other C libraries hand memory back on their own terms, and there the
// call does nothing.
#if defined(__GLIBC__) && defined(Q_OS_LINUX)

namespace {

// The process's private memory in use, in KB, as the system counts it.
long resident_anonymous_kb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

} // namespace

class FreeMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void freed_memory_goes_back_to_the_system()
    {
        // 40 MB in blocks small enough to come from the heap, one after the
        // other: freeing all but the last leaves a hole the allocator keeps
        // until it is asked to hand it back.
        // Called through pointers the compiler cannot see through, so it
        // cannot drop the allocations as unused.
        void* (*volatile allocate)(size_t) = std::malloc;
        void (*volatile release)(void*) = std::free;
        constexpr size_t BLOCKS = 20000, SIZE = 2048;
        std::vector<char*> blocks(BLOCKS);
        for (char*& block : blocks) {
            block = static_cast<char*>(allocate(SIZE));
            std::memset(block, 1, SIZE);
        }
        // The last block stays: the others are a hole below it.
        for (size_t i = 0; i + 1 < BLOCKS; ++i)
            release(blocks[i]);
        const long before = resident_anonymous_kb();
        QVERIFY(before > 0);
        taviro::return_freed_memory();
        const long after = resident_anonymous_kb();
        release(blocks.back());
        QVERIFY2(before - after > 20 * 1024,
                 qPrintable(QStringLiteral("%1 KB before, %2 KB after").arg(before).arg(after)));
    }
};

TAVIRO_TEST(FreeMemoryTest)
#include "free_memory_test.moc"

#endif
