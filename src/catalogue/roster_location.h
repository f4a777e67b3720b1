#pragma once
// Where an engine folder keeps its roster: data/select.def, else
// data/mugen1/select.def, in any letter case (the engine on Windows finds
// Data/Select.def under either name).

#include <QString>
#include <QStringList>

namespace taviro {

struct RosterFileSearch {
    QString path; // the roster file, empty when the folder has none
    // Files at the same place whose names differ from `path` only in letter
    // case; they are not read and never written.
    QStringList others;
};

// The first place that holds a file wins. Where several names differ only in
// letter case, the all-lower-case one is the roster (else the first by name).
RosterFileSearch search_roster_file(const QString& engine_folder);

// The roster file of an engine folder, empty when it has none.
QString find_roster_file(const QString& engine_folder);

} // namespace taviro
