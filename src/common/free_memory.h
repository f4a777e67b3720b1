#pragma once
// Memory freed by the threads that read an engine folder stays with the
// allocator's per-thread pools; the window's thread cannot reuse it, so a big
// collection's reading would keep the process's footprint at its high mark.

namespace taviro {

// Hands freed memory back to the system where the C library can (glibc's
// malloc_trim); does nothing elsewhere.
void return_freed_memory();

} // namespace taviro
