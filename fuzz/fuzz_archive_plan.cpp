// The archive planner on arbitrary bytes: libarchive reads them as zip, 7z,
// rar or tar, the listing keeps the entries it accepts and the planner
// places characters and stages. Whatever the bytes:
// - every accepted entry has a plain relative path (no "..", no absolute or
//   drive path, no backslash, nothing a second cleaning would change);
// - every file an item installs lies inside that item's own units (a
//   character's folder below chars/, a stage's files), in every placement;
// - each unit and each place Replace moves to stays inside the engine folder.
#include "archive/archive_listing.h"
#include "archive/install_plan.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace taviro;

namespace {

bool plain(const QString& rel)
{
    return !rel.isEmpty() && safe_entry_path(rel) == rel;
}

bool inside(const QString& path, const QStringList& units)
{
    for (const QString& unit : units)
        if (path == unit || path.startsWith(unit + QLatin1Char('/')))
            return true;
    return false;
}

void check(const Placement& p, bool character)
{
    for (const QString& unit : p.units) {
        if (!plain(unit))
            std::abort();
        if (character && (!unit.startsWith(QLatin1String("chars/")) || unit.count(QLatin1Char('/')) != 1))
            std::abort();
    }
    for (const PlannedFile& f : p.files)
        if (!plain(f.target) || !inside(f.target, p.units))
            std::abort();
    for (const QString& row : p.roster_paths)
        if (!plain(row) || !inside(row, p.units))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ArchiveLimits limits;
    limits.max_total_bytes = 8 << 20;
    limits.ratio_floor = 1 << 20;
    limits.max_entries = 2000;
    const ArchiveListing listing = read_archive_listing(bytes, limits);
    for (const ArchiveEntry& e : listing.entries)
        if (!plain(e.path))
            std::abort();
    PlanInputs inputs;
    inputs.stamp = QStringLiteral("0");
    inputs.roster_code_page = size % 2 ? QStringLiteral("windows-1252") : QString();
    const InstallPlan plan = plan_install(listing, inputs);
    for (const PlanItem& item : plan.items) {
        const bool character = item.section == RosterSection::Characters;
        check(item.place, character);
        if (item.keep_both)
            check(*item.keep_both, character);
        for (const QString& aside : item.aside)
            if (!plain(aside))
                std::abort();
    }
    return 0;
}
