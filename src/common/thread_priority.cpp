/*
 * Lowers or reads the calling thread's own priority through the platform's call, picked at build
 * time; on Linux a one-step lowering starts from the value read.
 */
#include "common/thread_priority.h"

#include <QtGlobal>
#include <algorithm>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace taviro {

#if defined(Q_OS_LINUX)
namespace {

// On Linux the nice value belongs to each thread, named by its thread id.
id_t this_thread_id()
{
    return id_t(syscall(SYS_gettid));
}

} // namespace
#endif

void lower_this_thread_priority(Lowered how)
{
    const bool fully = how == Lowered::Fully;
#if defined(Q_OS_WIN)
    SetThreadPriority(GetCurrentThread(), fully ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(Q_OS_LINUX)
    const int now = this_thread_priority();
    // One step is relative, so repeated calls add up until 19: from 0 to 5, from 17 to 19.
    setpriority(PRIO_PROCESS, this_thread_id(), fully ? 19 : std::min(19, now + 5));
#else
    (void)fully;
#endif
}

int this_thread_priority()
{
#if defined(Q_OS_WIN)
    return GetThreadPriority(GetCurrentThread());
#elif defined(Q_OS_LINUX)
    // A nice value of -1 is valid, so only errno, cleared beforehand, tells failure from an
    // answer.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, this_thread_id());
    return errno == 0 ? nice : 0;
#else
    return 0;
#endif
}

} // namespace taviro
