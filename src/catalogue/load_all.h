#pragma once
// Load All's reading: the engine folder listed once, the roster file and the
// names of its entries, worked out from that listing. Start-up
// begins the reading on threads before the window is built (the read-ahead);
// any other Load All reads when it runs. The result goes back to the caller,
// which applies it to the roster and the pages.

#include "catalogue/load_prefetch.h"
#include "common/tree_listing.h"

#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace taviro {

// What one Load All read.
struct LoadAllResult {
    explicit LoadAllResult(LoadPrefetch read_result);
    LoadAllResult(const LoadAllResult&) = delete;
    LoadAllResult& operator=(const LoadAllResult&) = delete;

    // The roster found (empty roster_path: none), its document and rows.
    LoadPrefetch read;
    // The listing of the engine folder (taken out of `read`).
    TreeListing tree;
};

// Holds every read-ahead begun from now on back until `gate` returns: it is
// called on the reading thread before the folder is listed. Tests use it to
// see the window while a slow engine folder is read. Empty: none.
void set_read_ahead_gate(std::function<void()> gate);

class LoadAll {
public:
    LoadAll() = default;
    LoadAll(const LoadAll&) = delete;
    LoadAll& operator=(const LoadAll&) = delete;

    // Before the settings file is read: lists `engine_folder` (an existing
    // folder, else nothing starts) and reads its roster on threads.
    void start_read_ahead(const QString& engine_folder);
    // Once the settings file is read: what the names depend on. When
    // `engine_folder` (empty: none valid) is another folder than the
    // read-ahead's, the reading starts again there.
    void give_inputs(const QString& engine_folder, const LoadPrefetchInputs& inputs);
    // The same answered later, by whoever holds the promise returned: only
    // when the read-ahead is reading `engine_folder` (else none, and
    // give_inputs is called as above).
    std::optional<std::promise<LoadPrefetchInputs>> hand_over_inputs(const QString& engine_folder);
    // `done` runs on the reading thread as a read-ahead begun from now on
    // ends, just before its result is ready (read_ahead_ready() may still be
    // false for a moment then).
    void notify_when_read(std::function<void()> done) { when_read_ = std::move(done); }
    // True unless a read-ahead is still reading (run() would wait for it).
    bool read_ahead_ready() const;
    // Reads for `inputs`: takes the read-ahead when it read the same folder
    // with the same code page, else reads now.
    std::unique_ptr<LoadAllResult> run(const LoadPrefetchInputs& inputs);

private:
    std::future<LoadPrefetch> read_ahead_;
    std::promise<LoadPrefetchInputs> inputs_;
    QString read_ahead_folder_;
    std::function<void()> when_read_;
    // Begun on a folder the settings file then replaced: left to finish.
    std::future<LoadPrefetch> stale_;
};

} // namespace taviro
