#include "roster_describe.h"

#include "catalogue/def_names.h"
#include "catalogue/roster_resolver.h"
#include "common/file_paths.h"

namespace taviro {

namespace {

// Reading ten thousand names at start-up, a second copy of every whole path
// would sit beside the rows' relative ones: a file below the engine folder is
// named by the row's own path and the folder.
DefNameJob def_name_job(const EntryResolution& r, const QString& row_rel, const QString& engine_base, const QString& fallback,
                        size_t row)
{
    const qsizetype base = engine_base.size();
    const bool below = base > 0 && r.file.size() == base + 1 + row_rel.size() && r.file[base] == u'/'
        && r.file.startsWith(engine_base) && r.file.endsWith(row_rel);
    if (below)
        return {row_rel, fallback, row, engine_base};
    return {r.file, fallback, row, {}};
}

} // namespace

std::vector<RosterRowInfo> describe_roster_entries(RosterSection section, const QStringList& paths, RosterResolver& resolver,
                                                   const OrderedStringMap& overrides, const QString& code_page)
{
    const bool chars = section == RosterSection::Characters;
    const QString kind = chars ? QStringLiteral("char") : QStringLiteral("stage");
    std::vector<RosterRowInfo> out;
    out.reserve(size_t(paths.size()));
    // Which file each entry names first (from memory during Load All), then
    // the names out of the files, read side by side.
    std::vector<DefNameJob> jobs;
    for (const QString& path : paths) {
        const EntryResolution r = chars ? resolver.character(path) : resolver.stage(path);
        RosterRowInfo info;
        info.kind = r.kind;
        info.file_rel = r.rel;
        info.tried = r.tried;
        const QString key = _norm_rel(path);
        if (overrides.contains(key)) {
            info.name = overrides.value(key);
        } else if (r.kind == EntryKind::File || r.kind == EntryKind::Missing) {
            QString fallback = def_fallback_name(key, kind);
            if (fallback.isEmpty())
                fallback = file_stem(key);
            if (r.kind == EntryKind::File)
                jobs.push_back(def_name_job(r, info.file_rel, resolver.engine_base(), fallback, out.size()));
            info.name = fallback;
        } else {
            info.name = path.trimmed();
        }
        out.push_back(std::move(info));
    }
    parse_def_display_names(jobs, code_page, [&out](size_t row, QString name) { out[row].name = std::move(name); });
    return out;
}

} // namespace taviro
