/*
 * Turns roster paths into table rows, each with its kind, its file and a display name. An optional
 * early pass fills the rows that resolve without the folder listing and marks them done; the full
 * pass takes those over and works out the rest on several threads. Both go through the same
 * helper, so a row is named by the same rules whichever pass made it.
 */
#include "roster_describe.h"

#include "catalogue/def_names.h"
#include "catalogue/roster_resolver.h"
#include "common/file_paths.h"
#include "common/side_by_side.h"

namespace taviro {

namespace {

// Below this many entries a second thread costs more than it saves.
constexpr size_t ENTRIES_PER_THREAD = 256;

RosterRowInfo describe_resolved(bool chars, const QString& path, const EntryResolution& r, const OrderedStringMap& overrides,
                                const QString& code_page)
{
    RosterRowInfo info;
    info.kind = r.kind;
    info.file_rel = r.rel;
    info.tried = r.tried;
    // Stored names are keyed by normalised path, so the lookup must use the same form.
    const QString key = _norm_rel(path);
    if (overrides.contains(key)) {
        info.name = overrides.value(key);
    } else if (r.kind == EntryKind::File || r.kind == EntryKind::Missing) {
        // The fallback serves twice: as the name of a missing entry, and as what the parser is
        // given for a file. The file's stem steps in when the path yields no name.
        QString fallback = def_fallback_name(key, chars ? QStringLiteral("char") : QStringLiteral("stage"));
        if (fallback.isEmpty())
            fallback = file_stem(key);
        // The whole path lives only while its file is read.
        info.name = r.kind == EntryKind::File ? parse_def_display_name(r.file, fallback, code_page) : fallback;
    } else {
        info.name = path.trimmed();
    }
    return info;
}

} // namespace

void describe_entries_found_as_written(RosterSection section, const QStringList& paths, const RosterResolver& resolver,
                                       const OrderedStringMap& overrides, const QString& code_page,
                                       const std::atomic<bool>& stop, EarlyRows& early)
{
    const bool chars = section == RosterSection::Characters;
    const size_t count = size_t(paths.size());
    early.rows.resize(count);
    early.done.resize(count, false);
    // The relaxed load orders no other memory, so another thread may read `early` only once it has
    // synchronised with the end of this call.
    for (size_t row = 0; row < count && !stop.load(std::memory_order_relaxed); ++row) {
        const QString& path = paths[qsizetype(row)];
        const std::optional<EntryResolution> r = chars ? resolver.character_as_written(path) : resolver.stage_as_written(path);
        if (!r)
            continue;
        early.rows[row] = describe_resolved(chars, path, *r, overrides, code_page);
        early.done[row] = true;
    }
}

std::vector<RosterRowInfo> describe_roster_entries(RosterSection section, const QStringList& paths, RosterResolver& resolver,
                                                   const OrderedStringMap& overrides, const QString& code_page, EarlyRows* early)
{
    const bool chars = section == RosterSection::Characters;
    const size_t count = size_t(paths.size());
    // Rows are matched to paths by index alone, so early rows of another length are ignored and
    // everything is worked out anew.
    const bool take_early = early && early->rows.size() == count && early->done.size() == count;
    std::vector<RosterRowInfo> out = take_early ? std::move(early->rows) : std::vector<RosterRowInfo>(count);
    // Each entry is resolved and its file read on one of the cores; a helper
    // thread resolves with a copy of the resolver (which keeps what it looked
    // up), the calling thread with the resolver itself.
    std::vector<RosterResolver> copies(side_by_side_threads(count, ENTRIES_PER_THREAD) - 1, resolver);
    // The same count and limit as for the copies above keep thread - 1 a valid index. Each call
    // writes just its own element of `out`, which already has its full size, so no lock is needed.
    for_each_side_by_side(count, ENTRIES_PER_THREAD, [&](size_t row, size_t thread) {
        if (take_early && early->done[row])
            return;
        RosterResolver& own = thread == 0 ? resolver : copies[thread - 1];
        const QString& path = paths[qsizetype(row)];
        out[row] = describe_resolved(chars, path, chars ? own.character(path) : own.stage(path), overrides, code_page);
    });
    // The rows may have been moved out while `done` still marks them, so both are reset together,
    // also when the early rows were not used.
    if (early)
        *early = EarlyRows();
    return out;
}

} // namespace taviro
