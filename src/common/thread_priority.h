#pragma once
// Work that runs beside the window (the start-up reading) gives way to the
// window's thread when the cores are busy, so the window is built and drawn
// first; on idle cores it runs as fast as ever.

namespace taviro {

enum class Lowered {
    OneStep, // nice +5 on Linux, "below normal" on Windows
    Fully,   // nice 19 on Linux, "lowest" on Windows: gives way to nearly all else
};

// Lowers the calling thread's priority. Threads it then starts inherit this
// on Linux. Does nothing where the system has no per-thread priority.
void lower_this_thread_priority(Lowered how = Lowered::OneStep);

// The calling thread's priority as the system states it (the nice value on
// Linux, the Windows thread priority); 0 where there is none. For tests.
int this_thread_priority();

} // namespace taviro
