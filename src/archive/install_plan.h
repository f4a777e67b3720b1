#pragma once
// What an archive would install, worked out from its listing before anything
// is written: one item per character folder (the folder around a character's
// definition file) and per stage (its definition file with the sprite and
// music files it names), each with where it goes in the engine folder, what
// already exists there, and the roster rows it adds.

#include "archive/archive_listing.h"
#include "catalogue/roster_document.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace taviro {

enum class PlanChoice { Install, Replace, KeepBoth, Skip };

struct PlannedFile {
    int entry = 0;  // the archive entry's index
    QString target; // relative to the engine folder
    qint64 size = 0;
    QString source; // the entry's path in the archive or folder
};

// One way of placing an item.
struct Placement {
    std::vector<PlannedFile> files;
    // What is renamed into place, one rename each: a character's folder, a
    // stage's files (or its own new folder).
    QStringList units;
    QStringList roster_paths; // rows in the form Add writes ("chars/kfm/kfm.def")
    QString shown;            // where the plan says the item goes
};

struct PlanItem {
    RosterSection section = RosterSection::Characters;
    QString name; // display name, read with the tables' rules
    qint64 size = 0;
    Placement place;                    // Install and Replace
    std::optional<Placement> keep_both; // a new name beside what exists
    QStringList existing;     // units of `place` that exist already
    QStringList aside;        // where Replace moves each of them
    QStringList listed;       // roster paths the roster lists already
    QString renamed_from;     // a name the roster's code page cannot hold
    QStringList notes;        // named files left out, and why
    PlanChoice choice = PlanChoice::Install;

    bool conflict() const { return !existing.isEmpty(); }
    std::vector<PlanChoice> choices() const;
    const Placement& chosen() const { return choice == PlanChoice::KeepBoth && keep_both ? *keep_both : place; }
    // The roster paths the chosen placement adds (none when skipped).
    QStringList rows_to_add() const;
};

struct InstallPlan {
    std::vector<PlanItem> items;
    std::vector<RefusedEntry> refused;
    QString error; // not empty: nothing can be installed
    qint64 archive_bytes = 0;
    bool from_folder = false; // planned from a folder, not an archive
};

struct PlanInputs {
    QString engine_folder;
    // The roster's code page: folder and file names it cannot hold are
    // renamed (empty: every name is kept).
    QString roster_code_page;
    // True when the roster lists this definition file already ("chars/kfm/kfm.def").
    std::function<bool(const QString& rel)> listed;
    // Added to what Replace moves aside: "<folder>.replaced-<stamp>".
    QString stamp;
};

InstallPlan plan_install(const ArchiveListing& listing, const PlanInputs& inputs);

// The engine-relative path exists, letter case aside (the engine finds
// files whatever their case).
bool exists_in_engine(const QString& engine_folder, const QString& rel);

// The targets of every item as chosen, for checks: each is relative to the
// engine folder and stays inside it.
QStringList planned_targets(const InstallPlan& plan);

} // namespace taviro
