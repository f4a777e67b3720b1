#include "load_all.h"

#include "common/free_memory.h"
#include "common/thread_priority.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

namespace taviro {

namespace {

std::function<void()>& read_ahead_gate()
{
    static std::function<void()> gate;
    return gate;
}

} // namespace

void set_read_ahead_gate(std::function<void()> gate)
{
    read_ahead_gate() = std::move(gate);
}

LoadAllResult::LoadAllResult(LoadPrefetch read_result)
    : read(std::move(read_result))
    , tree(std::move(read.tree))
{
}

void LoadAll::start_read_ahead(const QString& engine_folder)
{
    if (engine_folder.isEmpty())
        return;
    read_ahead_folder_ = engine_folder;
    inputs_ = std::promise<LoadPrefetchInputs>();
    try {
        // One core is left to the window, which is being built meanwhile.
        const int threads = std::max(1, TreeListing::threads_per_core() - 1);
        read_ahead_ = std::async(std::launch::async, [engine_folder, threads, inputs = inputs_.get_future().share(),
                                                      gate = read_ahead_gate(), done = when_read_] {
            // The window is being built meanwhile: it goes first on busy cores.
            lower_this_thread_priority();
            if (gate)
                gate();
            LoadPrefetch read = prefetch_load(engine_folder, inputs, threads);
            if (done)
                done();
            return read;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the start-up Load All reads it all itself.
    }
}

void LoadAll::give_inputs(const QString& engine_folder, const LoadPrefetchInputs& inputs)
{
    if (read_ahead_.valid()) {
        // Always answered: the reading thread waits for it.
        inputs_.set_value(inputs);
        if (!engine_folder.isEmpty() && engine_folder == read_ahead_folder_)
            return;
        // Begun on the folder the program sits in, but the settings name another.
        stale_ = std::move(read_ahead_);
    }
    if (engine_folder.isEmpty())
        return;
    try {
        read_ahead_ = std::async(std::launch::async, [inputs, done = when_read_] {
            LoadPrefetch read = prefetch_load(inputs);
            if (done)
                done();
            return read;
        });
    } catch (const std::system_error&) {
    }
}

std::optional<std::promise<LoadPrefetchInputs>> LoadAll::hand_over_inputs(const QString& engine_folder)
{
    if (!read_ahead_.valid() || engine_folder.isEmpty() || engine_folder != read_ahead_folder_)
        return std::nullopt;
    return std::move(inputs_);
}

bool LoadAll::read_ahead_ready() const
{
    return !read_ahead_.valid() || read_ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<LoadAllResult> LoadAll::run(const LoadPrefetchInputs& inputs)
{
    // Start-up's own Load All takes what was read while the window was built;
    // any other reads it now, the same way (the roster while the folder is listed).
    std::optional<LoadPrefetch> read;
    if (read_ahead_.valid()) {
        read = read_ahead_.get();
        if (read->engine_folder != inputs.engine_folder || read->code_page_choice != inputs.code_page_choice)
            read.reset();
    }
    if (!read)
        read = prefetch_load(inputs);
    // The reading threads allocate from arenas of their own; what they freed
    // (file buffers, decoded texts, the jobs of the name reading) stays in
    // the process unless it is handed back, and the main thread cannot reuse it.
    return_freed_memory();
    return std::make_unique<LoadAllResult>(std::move(*read));
}

} // namespace taviro
