#pragma once
// Work over many independent items (files to read, entries to resolve) spread
// over the machine's cores.

#include <cstddef>
#include <functional>

namespace taviro {

// Threads for work spread over the cores: one per core this process may run
// on, at most four.
size_t threads_for_cores();

// How many threads for_each_side_by_side uses for `count` items: the calling
// thread alone below `per_thread` items, else one per core, at most four.
size_t side_by_side_threads(size_t count, size_t per_thread);

// Calls `work(item, thread)` once for every item below `count`, on the
// calling thread (`thread` 0) and on helper threads (1 and up, fewer than
// side_by_side_threads), taking the items in turn. `work` must be safe to run
// on several threads at once; per-thread state can be kept by `thread`.
// Returns once every item is done. Without a thread to be had, the calling
// thread does the rest.
void for_each_side_by_side(size_t count, size_t per_thread, const std::function<void(size_t item, size_t thread)>& work);

} // namespace taviro
