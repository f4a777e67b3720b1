#include "load_prefetch.h"

#include "catalogue/roster_code_page_guess.h"
#include "catalogue/roster_describe.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"
#include "common/file_io.h"
#include "common/platform.h"
#include "common/thread_priority.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <atomic>
#include <system_error>
#include <thread>

namespace taviro {

namespace {

QStringList paths_of(const RosterDocument& document, RosterSection section)
{
    const int n = document.count(section);
    QStringList paths;
    paths.reserve(n);
    for (int r = 0; r < n; ++r)
        paths << document.path(section, r);
    return paths;
}

constexpr std::array<RosterSection, 2> SECTIONS{RosterSection::Characters, RosterSection::Stages};

} // namespace

LoadPrefetch prefetch_load(const QString& engine_folder, std::shared_future<LoadPrefetchInputs> inputs, int walk_threads)
{
    LoadPrefetch p;
    p.engine_folder = engine_folder;
    // The roster is read and split into lines while the folder is listed.
    p.document = std::make_unique<RosterDocument>();
    RosterDocument& document = *p.document;
    // Then, until the listing is done, the entries that need no listing are
    // described on the same thread, with whatever time the window and the
    // listing leave it.
    std::atomic<bool> listed{false};
    std::array<QStringList, 2> early_paths;
    std::array<EarlyRows, 2> early;
    bool described_early = false;
    const auto read_roster = [&](bool own_thread) {
        RosterFileSearch search = search_roster_file(engine_folder);
        p.roster_path = search.path;
        p.roster_case_variants = search.others;
        if (!p.roster_path.isEmpty())
            p.roster = read_file(p.roster_path, -1, &p.roster_error);
        if (!p.roster || inputs.get().engine_folder != engine_folder)
            return;
        const LoadPrefetchInputs& in = inputs.get();
        document.load(*p.roster, in.code_page_choice);
        // Where letter case is ignored, no entry can be told without the listing.
        if (!own_thread || platform::FILE_NAME_CASE != Qt::CaseSensitive || roster_code_page_needs_listing(document))
            return;
        lower_this_thread_priority(Lowered::Fully);
        const RosterResolver as_written(engine_folder);
        for (const RosterSection section : SECTIONS) {
            const size_t s = size_t(section);
            early_paths[s] = paths_of(document, section);
            describe_entries_found_as_written(section, early_paths[s], as_written,
                                              section == RosterSection::Characters ? in.char_names : in.stage_names,
                                              document.code_page(), listed, early[s]);
        }
        described_early = true;
    };
    std::thread roster_reader;
    try {
        roster_reader = std::thread(read_roster, true);
    } catch (const std::system_error&) {
        read_roster(false); // no thread to be had: one after the other
    }
    p.tree = TreeListing::walk(engine_folder, walk_threads);
    listed = true;
    if (roster_reader.joinable())
        roster_reader.join();
    const LoadPrefetchInputs& in = inputs.get();
    p.code_page_choice = in.code_page_choice;
    if (!p.roster || in.engine_folder != engine_folder) {
        p.document.reset();
        return p;
    }
    RosterResolver resolver(engine_folder, &p.tree);
    // The folder names settle what the detector cannot.
    if (const QString by_listing = roster_code_page_by_listing(*p.roster, resolver); by_listing != document.detected_code_page()) {
        document.load(*p.roster, in.code_page_choice, by_listing);
        described_early = false;
    }
    for (const RosterSection section : SECTIONS) {
        const size_t s = size_t(section);
        const QStringList paths = described_early ? std::move(early_paths[s]) : paths_of(document, section);
        p.rows[s] = describe_roster_entries(section, paths, resolver,
                                            section == RosterSection::Characters ? in.char_names : in.stage_names,
                                            document.code_page(), described_early ? &early[s] : nullptr);
        p.paths_fingerprint[s] = paths_fingerprint(paths);
    }
    // Handed to the main thread, which takes its lines over.
    if (QCoreApplication* app = QCoreApplication::instance())
        document.moveToThread(app->thread());
    return p;
}

quint64 paths_fingerprint(const QStringList& paths)
{
    // FNV-1a over the UTF-16 units, with a separator unit that no path holds.
    quint64 h = 14695981039346656037ull;
    const auto mix = [&h](char16_t unit) {
        h ^= unit;
        h *= 1099511628211ull;
    };
    for (const QString& path : paths) {
        for (const QChar c : path)
            mix(c.unicode());
        mix(0);
    }
    mix(char16_t(paths.size()));
    return h;
}

LoadPrefetch prefetch_load(const LoadPrefetchInputs& inputs)
{
    std::promise<LoadPrefetchInputs> known;
    known.set_value(inputs);
    return prefetch_load(inputs.engine_folder, known.get_future().share());
}

} // namespace taviro
