/*
 * Wraps glibc's malloc_trim; without glibc the function body is empty.
 */
#include "common/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace taviro {

void return_freed_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace taviro
