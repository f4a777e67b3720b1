/*
 * Works out where the stages and characters of a listing would go in the engine folder, without
 * writing anything. Planner::run decodes the definition files in path order and plans each stage
 * as it meets it; characters come after, since they take the files that no stage has claimed.
 * plan_stage and plan_character build a normal Placement and, where possible, a second one under a
 * new name, and finish compares them with the disk and the roster. The names reserved in taken_
 * keep later items away from earlier ones. PlanItem's methods then turn a choice into roster rows.
 */
#include "archive/install_plan.h"

#include "catalogue/def_names.h"
#include "common/file_paths.h"
#include "common/text_codec.h"
#include "common/text_encoding.h"
#include "i18n/translations.h"
#include "versus/music_selector.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace taviro {

namespace {

const QString CHARS = QStringLiteral("chars");
const QString STAGES = QStringLiteral("stages");

// Empty for a path at the top level, which join takes back as "no folder".
QString folder_of(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Looks for the words anywhere in the stem, so "kfm_intro.def" counts as well as "intro.def".
bool is_intro_or_ending(const QString& path)
{
    const QString stem = file_stem(path).toLower();
    return stem.contains(QLatin1String("intro")) || stem.contains(QLatin1String("ending"));
}

// The value of the first "key = value" line of a block.
QString block_value(const QString& text, QLatin1StringView header, const QString& key)
{
    // The view passed to value_after_key does not own its bytes, so this array has to live through
    // the loop.
    const QByteArray latin1_key = key.toLatin1();
    for (const QString& raw : block_lines(text, header, 0)) {
        const QString line = _strip_inline_comment(raw.trimmed());
        const qsizetype start = value_after_key(line, QLatin1StringView(latin1_key));
        if (start < 0)
            continue;
        // Quotes go one at a time from each end, matched or not, and backslashes become slashes
        // because safe_entry_path refuses them: "stages\x.sff" in quotes gives stages/x.sff. The
        // first line with the key decides, even when its value is empty.
        QString value = line.mid(start).trimmed();
        while (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            value.remove(0, 1);
        while (value.endsWith(QLatin1Char('"')) || value.endsWith(QLatin1Char('\'')))
            value.chop(1);
        return value.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return {};
}

// A key that is there without a value counts as missing.
bool has_block_key(const QString& text, QLatin1StringView header, const QStringList& keys)
{
    for (const QString& key : keys)
        if (!block_value(text, header, key).isEmpty())
            return true;
    return false;
}

enum class DefKind { Character, Stage, Other };

// Stage sections are looked for first and anywhere in the text, so a file with both kinds of
// section is a stage. Other files get no item of their own; below a character's folder they are
// copied as plain files.
DefKind def_kind(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("[stageinfo]")) || lower.contains(QLatin1String("[bgdef]")))
        return DefKind::Stage;
    if (has_block_key(text, QLatin1StringView("[Files]"), {QStringLiteral("cns"), QStringLiteral("cmd"), QStringLiteral("sprite")}))
        return DefKind::Character;
    return DefKind::Other;
}

// A file the archive may place where a definition file names it: never a
// program or a library the engine or the system could load.
bool is_runnable(const QString& path)
{
    // Only the last suffix counts, in any letter case, so "x.sff.EXE" is runnable.
    static const QStringList exts = {QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("com"), QStringLiteral("bat"),
                                     QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("ps1"), QStringLiteral("vbs"),
                                     QStringLiteral("js"),  QStringLiteral("sh"),  QStringLiteral("msi"), QStringLiteral("lnk"),
                                     QStringLiteral("so"),  QStringLiteral("dylib")};
    return exts.contains(QFileInfo(path).suffix().toLower());
}

// A name the roster's code page can hold: each character it cannot hold
// becomes "_".
QString holdable(const QString& name, const QString& code_page)
{
    if (code_page.isEmpty() || code_page == QLatin1String(UTF8_NAME) || encode_with(name, code_page))
        return name;
    // Two names can come out the same this way, so the callers check the result against taken_
    // afterwards.
    QString out;
    for (const QChar c : name)
        out += encode_with(QString(c), code_page) ? c : QLatin1Char('_');
    return out;
}

// Holds references to the listing and the inputs, and plan_character works with pointers to
// entries, so both must outlive the Planner and stay unchanged while it runs. Good for one run():
// the plan and the sets are not cleared.
class Planner {
public:
    Planner(const ArchiveListing& listing, const PlanInputs& inputs)
        : listing_(listing)
        , in_(inputs)
    {
        // These are positions in listing.entries, not ArchiveEntry::index. claimed_ and owners_
        // use positions as well, while PlannedFile gets the index; mixing the two picks a wrong
        // entry whenever they differ.
        for (size_t i = 0; i < listing.entries.size(); ++i)
            if (listing.entries[i].type == ArchiveEntryType::File)
                by_lower_[listing.entries[i].path.toLower()] = int(i);
    }

    InstallPlan run();

private:
    bool taken(const QString& rel) const
    {
        // Both tests ignore letter case, so names that differ only in case count as the same one.
        return taken_.contains(rel.toLower()) || exists_in_engine(in_.engine_folder, rel);
    }
    // A name beside `rel` ("kfm-2", "kfm-3", ...) that neither exists nor is planned.
    QString free_name(const QString& folder, const QString& name) const
    {
        for (int n = 2;; ++n) {
            const QString candidate = join(folder, QStringLiteral("%1-%2").arg(name).arg(n));
            if (!taken(candidate))
                return candidate;
        }
    }
    QString aside_name(const QString& rel) const
    {
        // For "chars/kfm" this is "chars/kfm.replaced-" and the stamp; if that name is on disk,
        // "-2" is added, then "-3" is tried.
        const QString base = QStringLiteral("%1.replaced-%2").arg(rel, in_.stamp);
        QString candidate = base;
        for (int n = 2; exists_in_engine(in_.engine_folder, candidate); ++n)
            candidate = QStringLiteral("%1-%2").arg(base).arg(n);
        return candidate;
    }
    void finish(PlanItem& item, const Placement& normal, std::optional<Placement> keep_both);
    void plan_stage(const ArchiveEntry& def, const QString& text);
    void plan_character(const QString& folder, const std::vector<const ArchiveEntry*>& defs, const std::vector<QString>& texts);
    // The entry a stage's definition file means by `value`, or -1.
    int find_named(const ArchiveEntry& def, const QString& value) const;

    const ArchiveListing& listing_;
    const PlanInputs& in_;
    InstallPlan plan_;
    QHash<QString, int> by_lower_;
    QSet<int> claimed_;     // entries that belong to a stage
    QSet<QString> taken_;   // lower-cased units planned so far
    QHash<int, QString> owners_; // entry -> the lower-cased character folder it belongs to
};

// The last step for an item. It is moved into the plan here, so section, name and notes must be
// filled in before, and nothing may be read from the item after.
void Planner::finish(PlanItem& item, const Placement& normal, std::optional<Placement> keep_both)
{
    item.place = normal;
    for (const QString& unit : normal.units)
        if (exists_in_engine(in_.engine_folder, unit)) {
            // The two lists grow together: the name at one place in aside is for the unit at the
            // same place in existing.
            item.existing << unit;
            item.aside << aside_name(unit);
        }
    // Without a conflict the second placement is dropped, and its names stay free for later items.
    if (item.conflict())
        item.keep_both = std::move(keep_both);
    // The callback may be unset; no path then counts as listed.
    for (const QString& rel : normal.roster_paths)
        if (in_.listed && in_.listed(rel))
            item.listed << rel;
    for (const PlannedFile& f : normal.files)
        item.size += f.size;
    // An item in conflict starts as Skip, so replacing something takes a decision.
    item.choice = item.conflict() ? PlanChoice::Skip : PlanChoice::Install;
    // Both placements are reserved while the choice is open: if "chars/kfm" is on disk and
    // "chars/kfm-2" is offered beside it, a second kfm folder in the archive gets "chars/kfm-3".
    const Placement& reserve = item.keep_both ? *item.keep_both : item.place;
    for (const QString& unit : item.place.units + (item.keep_both ? reserve.units : QStringList()))
        taken_.insert(unit.toLower());
    plan_.items.push_back(std::move(item));
}

int Planner::find_named(const ArchiveEntry& def, const QString& value) const
{
    const QString lower = value.toLower();
    // Beside the definition file, as the engine reads a bare name.
    if (auto it = by_lower_.find(join(folder_of(def.path), value).toLower()); it != by_lower_.end())
        return *it;
    // The archive laid out like the engine folder, maybe inside a wrapper.
    int best = -1;
    // The value "stages/x.sff" matches "pack/stages/x.sff" here; the slash put in front keeps it
    // from matching "pack/oldstages/x.sff". The shortest matching path wins.
    for (auto it = by_lower_.begin(); it != by_lower_.end(); ++it)
        if (it.key() == lower || it.key().endsWith(QLatin1Char('/') + lower))
            if (best < 0 || listing_.entries[size_t(*it)].path.size() < listing_.entries[size_t(best)].path.size())
                best = *it;
    if (best >= 0)
        return best;
    // The same file name anywhere, when only one entry has it.
    const QString name = last_component(lower);
    int found = -1;
    for (auto it = by_lower_.begin(); it != by_lower_.end(); ++it)
        if (last_component(it.key()) == name) {
            // A second entry of that name would make the choice a guess, so none is taken.
            if (found >= 0)
                return -1;
            found = *it;
        }
    return found;
}

void Planner::plan_stage(const ArchiveEntry& def, const QString& text)
{
    PlanItem item;
    item.section = RosterSection::Stages;
    // A stage keeps its place below "stages/" when the archive has one.
    const QStringList parts = def.path.split(QLatin1Char('/'));
    // The search goes up from the folder that holds the file, so the deepest "stages" counts:
    // "pack/stages/sub/x.def" gives from = 2 and keeps "sub/x.def", while "pack/x.def" becomes
    // "x.def".
    qsizetype from = -1;
    for (qsizetype i = parts.size() - 2; i >= 0 && from < 0; --i)
        if (parts[i].compare(STAGES, Qt::CaseInsensitive) == 0)
            from = i + 1;
    QString inner = from >= 0 ? parts.mid(from).join(QLatin1Char('/')) : parts.last();
    const QString code_page = in_.roster_code_page;
    const QString fixed = holdable(inner, code_page);
    if (fixed != inner) {
        item.renamed_from = inner;
        inner = fixed;
    }
    QString def_target = join(STAGES, inner);
    if (taken_.contains(def_target.toLower()))
        def_target = free_name(folder_of(def_target), file_stem(def_target)) + QStringLiteral(".def");
    item.name = display_name_from_def_text(text, {}, file_stem(def_target));

    // The files it names, each only inside the engine folder.
    struct Named {
        int entry;
        QString value; // as named ("stages/x.sff" from the engine folder, "x.sff" beside the definition file)
    };
    std::vector<Named> named;
    bool bare_only = true;
    // The sprite file first, then the music. Both values come from the archive's own text, so each
    // goes through safe_entry_path before it may become a target.
    for (const QString& value : {block_value(text, QLatin1StringView("[BGdef]"), QStringLiteral("spr")), stage_music_from_text(text)}) {
        if (value.isEmpty())
            continue;
        QString reason;
        const QString safe = safe_entry_path(value, &reason);
        if (safe.isEmpty() || is_runnable(safe)) {
            item.notes << t(QStringLiteral("archive_named_refused"), {{QStringLiteral("name"), value}});
            continue;
        }
        const int entry = find_named(def, safe);
        if (entry < 0) {
            // A file the engine folder already has needs no note. A bare name is looked for in the
            // folder the definition file will go to.
            if (!exists_in_engine(in_.engine_folder, safe.contains(QLatin1Char('/')) ? safe : join(folder_of(def_target), safe)))
                item.notes << t(QStringLiteral("archive_named_missing"), {{QStringLiteral("name"), value}});
            continue;
        }
        if (claimed_.contains(entry))
            continue;
        // One value with a folder in it clears this for good: such a path is read from the engine
        // folder and cannot move along with the stage.
        bare_only = bare_only && !safe.contains(QLatin1Char('/'));
        named.push_back({entry, safe});
    }
    // Builds the file list for one position of the definition file: values with a folder keep
    // their path, bare ones follow the definition file.
    auto place_in = [&](const QString& def_rel, bool own_folder) {
        Placement p;
        const QString folder = folder_of(def_rel);
        p.files.push_back({def.index, def_rel, def.size, def.path});
        for (const Named& n : named) {
            const ArchiveEntry& e = listing_.entries[size_t(n.entry)];
            const QString target = n.value.contains(QLatin1Char('/')) ? n.value : join(folder, n.value);
            // Sprite and music may name the same file. This stage claims its entries only further
            // down, so the repeat is dropped here.
            if (std::any_of(p.files.begin(), p.files.end(), [&](const PlannedFile& f) { return f.target.compare(target, Qt::CaseInsensitive) == 0; }))
                continue;
            p.files.push_back({e.index, target, e.size, e.path});
        }
        if (own_folder) {
            p.units << folder;
        } else {
            // Each file is a unit of its own because "stages" is shared: finish looks for units
            // that exist, and the folder itself would put any stage in conflict.
            for (const PlannedFile& f : p.files)
                p.units << f.target;
        }
        p.roster_paths << def_rel;
        p.shown = def_rel;
        return p;
    };
    Placement normal = place_in(def_target, false);
    std::optional<Placement> keep_both;
    // If "stages/x.def" is in conflict, the copy beside it is "stages/x-2/x.def" with
    // "stages/x-2/x.sff". A new folder lets the bare names inside the definition file stay as they
    // are.
    if (bare_only)
        keep_both = place_in(join(free_name(folder_of(def_target), file_stem(def_target)), last_component(def_target)), true);
    for (const Named& n : named)
        claimed_.insert(n.entry);
    // The pointer difference gives the position, so def has to be a reference into
    // listing_.entries, not a copy.
    claimed_.insert(int(&def - listing_.entries.data()));
    finish(item, normal, std::move(keep_both));
}

void Planner::plan_character(const QString& folder, const std::vector<const ArchiveEntry*>& defs, const std::vector<QString>& texts)
{
    PlanItem item;
    item.section = RosterSection::Characters;
    // The character's own definition file names it, not its intro or ending.
    size_t main = 0;
    // With "ending.def", "intro.def" and "kfm.def", main stops at 2. If all names look like an
    // intro or ending, the last one is used.
    while (main + 1 < defs.size() && is_intro_or_ending(defs[main]->path))
        ++main;
    QString name = folder.isEmpty() ? file_stem(defs[main]->path) : last_component(folder);
    // Loose files in an archive laid out like the engine folder: "chars" is
    // no character's name.
    if (name.compare(CHARS, Qt::CaseInsensitive) == 0)
        name = file_stem(defs[main]->path);
    const QString fixed = holdable(name, in_.roster_code_page);
    if (fixed != name) {
        item.renamed_from = name;
        name = fixed;
    }
    // Two folders of one name in one archive: the later one gets a new name.
    QString target = join(CHARS, name);
    if (taken_.contains(target.toLower()))
        target = free_name(CHARS, name);
    item.name = display_name_from_def_text(texts[main], name, file_stem(defs[main]->path));

    // Every entry below the folder that no deeper character folder and no
    // stage takes.
    std::vector<const ArchiveEntry*> files;
    // Empty for a character at the top level of the archive; every path passes the prefix test
    // then, and owners_ alone decides.
    const QString prefix = folder.isEmpty() ? QString() : folder.toLower() + QLatin1Char('/');
    for (size_t i = 0; i < listing_.entries.size(); ++i) {
        const ArchiveEntry& e = listing_.entries[i];
        if (e.type != ArchiveEntryType::File || claimed_.contains(int(i)) || !e.path.toLower().startsWith(prefix))
            continue;
        // With characters in "a" and "a/b", the prefix test lets "a/b/x.sff" through for both; its
        // owner is "a/b", so "a" leaves it out.
        if (!owners_.contains(int(i)) || owners_.value(int(i)) != folder.toLower())
            continue;
        files.push_back(&e);
    }
    auto place_in = [&](const QString& base) {
        Placement p;
        for (const ArchiveEntry* e : files) {
            // The part below the character's folder keeps its letter case: "pack/kfm/snd/A.snd"
            // goes to "chars/kfm/snd/A.snd".
            QString inner = e->path.mid(prefix.size());
            p.files.push_back({e->index, join(base, inner), e->size, e->path});
        }
        for (size_t d = 0; d < defs.size(); ++d) {
            const QString def_name = last_component(defs[d]->path);
            // Such a file is copied with the others but gets no roster path.
            if (is_intro_or_ending(def_name))
                continue;
            QString fixed_def = holdable(def_name, in_.roster_code_page);
            p.roster_paths << join(base, fixed_def);
            // The file has to be renamed along with its roster path, or the row would name a file
            // that is not there.
            if (fixed_def != def_name)
                for (PlannedFile& f : p.files)
                    if (f.entry == defs[d]->index)
                        f.target = join(base, fixed_def);
        }
        p.units << base;
        p.shown = base + QLatin1Char('/');
        return p;
    };
    finish(item, place_in(target), place_in(free_name(CHARS, last_component(target))));
}

InstallPlan Planner::run()
{
    plan_.refused = listing_.refused;
    plan_.archive_bytes = listing_.archive_bytes;
    plan_.from_folder = listing_.from_folder;
    // The refused entries are already copied, so a plan that ends here can still show them.
    if (!listing_.error.isEmpty()) {
        plan_.error = listing_.error;
        return plan_;
    }
    // Definition files in path order, so the plan does not depend on the
    // order of the archive.
    std::vector<size_t> defs;
    // An entry without kept text, such as an empty definition file, gets no item but can still go
    // along as one of a character's files.
    for (size_t i = 0; i < listing_.entries.size(); ++i)
        if (!listing_.entries[i].def_bytes.isEmpty())
            defs.push_back(i);
    std::sort(defs.begin(), defs.end(), [this](size_t a, size_t b) {
        return listing_.entries[a].path.compare(listing_.entries[b].path, Qt::CaseInsensitive) < 0;
    });
    std::vector<QString> texts(listing_.entries.size());
    std::vector<size_t> char_defs;
    for (size_t i : defs) {
        texts[i] = decode_text_file(listing_.entries[i].def_bytes, in_.roster_code_page);
        const DefKind kind = def_kind(texts[i]);
        if (kind == DefKind::Stage)
            plan_stage(listing_.entries[i], texts[i]);
        else if (kind == DefKind::Character)
            char_defs.push_back(i);
    }
    // One character per folder holding a character's definition file; an
    // entry belongs to the deepest such folder above it.
    std::vector<QString> folders;
    for (size_t i : char_defs) {
        const QString f = folder_of(listing_.entries[i].path);
        if (std::find(folders.begin(), folders.end(), f) == folders.end())
            folders.push_back(f);
    }
    for (size_t i = 0; i < listing_.entries.size(); ++i) {
        const QString lower = listing_.entries[i].path.toLower();
        QString owner;
        bool found = false;
        for (const QString& f : folders) {
            const QString fl = f.toLower();
            // The longest matching folder wins. found is needed because the top level is the empty
            // string, which owner alone cannot tell from no match.
            if ((fl.isEmpty() || lower.startsWith(fl + QLatin1Char('/'))) && (!found || fl.size() > owner.size())) {
                owner = fl;
                found = true;
            }
        }
        if (found)
            owners_.insert(int(i), owner);
    }
    for (const QString& f : folders) {
        // char_defs is in path order, so item_defs is too, and item_texts runs in step with it;
        // plan_character uses one position for both.
        std::vector<const ArchiveEntry*> item_defs;
        std::vector<QString> item_texts;
        for (size_t i : char_defs)
            if (folder_of(listing_.entries[i].path) == f) {
                item_defs.push_back(&listing_.entries[i]);
                item_texts.push_back(texts[i]);
            }
        plan_character(f, item_defs, item_texts);
    }
    if (plan_.items.empty())
        plan_.error = t(listing_.from_folder ? QStringLiteral("folder_nothing") : QStringLiteral("archive_nothing"));
    return plan_;
}

} // namespace

std::vector<PlanChoice> PlanItem::choices() const
{
    if (!conflict())
        return {PlanChoice::Install, PlanChoice::Skip};
    // KeepBoth is offered only when finish stored a second placement; a stage that names a file
    // with its folder has none.
    std::vector<PlanChoice> out{PlanChoice::Replace};
    if (keep_both)
        out.push_back(PlanChoice::KeepBoth);
    out.push_back(PlanChoice::Skip);
    return out;
}

QStringList PlanItem::rows_to_add() const
{
    if (choice == PlanChoice::Skip)
        return {};
    QStringList rows;
    // listed was filled for the normal placement, so the roster gets no second row for a path it
    // has. The paths of a KeepBoth copy are new and each needs a row.
    for (const QString& rel : chosen().roster_paths)
        if (choice == PlanChoice::KeepBoth || !listed.contains(rel))
            rows << rel;
    return rows;
}

// Follows rel one part at a time and ignores letter case, so "chars/KFM" is found as "Chars/kfm"
// even on a disk that tells case apart. The exact name is tried first, which saves reading the
// folder. With an empty engine folder nothing exists.
bool exists_in_engine(const QString& engine_folder, const QString& rel)
{
    if (engine_folder.isEmpty())
        return false;
    QString folder = engine_folder;
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QDir dir(folder);
        if (QFileInfo::exists(dir.filePath(parts[i]))) {
            folder = dir.filePath(parts[i]);
            continue;
        }
        QString match;
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        if (match.isEmpty())
            return false;
        folder = dir.filePath(match);
    }
    return true;
}

// Lists the files of both placements whatever the choice is, together with the aside names. A
// stage's units are its file targets, so a path can come up twice.
QStringList planned_targets(const InstallPlan& plan)
{
    QStringList out;
    for (const PlanItem& item : plan.items) {
        for (const PlannedFile& f : item.place.files)
            out << f.target;
        if (item.keep_both)
            for (const PlannedFile& f : item.keep_both->files)
                out << f.target;
        out << item.aside << item.place.units;
    }
    return out;
}

InstallPlan plan_install(const ArchiveListing& listing, const PlanInputs& inputs)
{
    // The Planner lives only for this call, so its references to listing and inputs hold until
    // run() has returned the plan by value.
    return Planner(listing, inputs).run();
}

} // namespace taviro
