#include "load_prefetch.h"

#include "catalogue/roster_code_page_guess.h"
#include "catalogue/roster_describe.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"
#include "common/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <system_error>
#include <thread>

namespace taviro {

LoadPrefetch prefetch_load(const QString& engine_folder, std::shared_future<LoadPrefetchInputs> inputs, int walk_threads)
{
    LoadPrefetch p;
    p.engine_folder = engine_folder;
    // The roster is read and split into lines while the folder is listed.
    p.document = std::make_unique<RosterDocument>();
    RosterDocument& document = *p.document;
    const auto read_roster = [&] {
        RosterFileSearch search = search_roster_file(engine_folder);
        p.roster_path = search.path;
        p.roster_case_variants = search.others;
        if (!p.roster_path.isEmpty())
            p.roster = read_file(p.roster_path, -1, &p.roster_error);
        if (p.roster && inputs.get().engine_folder == engine_folder)
            document.load(*p.roster, inputs.get().code_page_choice);
    };
    std::thread roster_reader;
    try {
        roster_reader = std::thread(read_roster);
    } catch (const std::system_error&) {
        read_roster(); // no thread to be had: one after the other
    }
    p.tree = TreeListing::walk(engine_folder, walk_threads);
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
    if (const QString by_listing = roster_code_page_by_listing(*p.roster, resolver); by_listing != document.detected_code_page())
        document.load(*p.roster, in.code_page_choice, by_listing);
    for (const RosterSection section : {RosterSection::Characters, RosterSection::Stages}) {
        const size_t s = size_t(section);
        const int n = document.count(section);
        QStringList paths;
        paths.reserve(n);
        for (int r = 0; r < n; ++r)
            paths << document.path(section, r);
        p.rows[s] = describe_roster_entries(section, paths, resolver,
                                            section == RosterSection::Characters ? in.char_names : in.stage_names,
                                            document.code_page());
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
