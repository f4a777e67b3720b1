#pragma once
// Which definition file a roster entry means, answered the way the engine
// answers it. A character entry is looked for below the engine's "chars"
// folder first ("kfm" is chars/kfm/kfm.def, "kfm/kfm720.def" is
// chars/kfm/kfm720.def), then from the engine folder ("chars/kfm/kfm.def");
// a stage entry from the engine folder. Letter case may differ from the names
// on disk. Lines that are no character at all (placeholders, filler, block
// braces) are recognised without touching the disk.

#include "common/path_lookup.h"

#include <QString>
#include <optional>

namespace taviro {

class TreeListing;

enum class EntryKind {
    File,         // the definition file exists
    Missing,      // no such file
    EmptySlot,    // "empty"
    RandomSelect, // "randomselect"
    Filler,       // lines drawn for the select screen ("// NO CHAR //", "=====", "/")
    Block,        // a brace of the "slot = { ... }" block syntax
};

struct EntryResolution {
    EntryKind kind = EntryKind::Missing;
    QString file; // absolute path of the definition file (kind File)
    QString rel;  // that file relative to the engine folder, "/"-separated (kind File)
    QString tried; // the first place looked at, relative to the engine folder (kind Missing)
};

class RosterResolver {
public:
    // With `tree`, a listing of the engine folder taken just before, the
    // answers come from it without asking the disk again.
    explicit RosterResolver(const QString& engine_folder, const TreeListing* tree = nullptr);

    EntryResolution character(const QString& entry);
    // The engine folder as an absolute, clean path ("" without one): files
    // found below it are this, "/" and their `rel`.
    const QString& engine_base() const { return engine_base_; }
    EntryResolution stage(const QString& entry);
    // The same answers, given only where they need no listing: for lines
    // that are no file, and for entries whose file exists spelled exactly as
    // the entry (and the engine) looks for it first (PathLookup::file_as_written).
    // Nothing for the others, which character() and stage() answer.
    std::optional<EntryResolution> character_as_written(const QString& entry) const;
    std::optional<EntryResolution> stage_as_written(const QString& entry) const;

    // True for the kinds that can be launched and offered as choices.
    static bool is_character(EntryKind kind) { return kind == EntryKind::File; }

private:
    EntryResolution found(const QString& file) const;

    QString engine_folder_;
    QString engine_base_; // absolute and clean, "/"-separated
    PathLookup lookup_;
};

// The placeholder and filler kinds of an entry text, else Missing (a path).
EntryKind entry_kind_of_text(const QString& entry);

} // namespace taviro
