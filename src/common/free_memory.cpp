#include "common/free_memory.h"

// Any C library header tells which C library this is; without one before
// the test below, __GLIBC__ is never defined and nothing is handed back.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace taviro {

void return_freed_memory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace taviro
