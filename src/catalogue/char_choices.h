#pragma once
// The character and stage choices offered by the match pages, built from the
// rows of the Characters and Stages tables.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

class RosterTableModel;

struct CharacterChoices {
    // Choice text -> the path handed to the engine, exactly as its row holds it.
    QHash<QString, QString> launch_map;
    // One entry per offered row, in table order.
    QStringList choices;
};

// Rows are (Name, Stage, Order, Path). Rows named exactly "space" or
// "randomselect" are not offered. A name already mapped to another path is
// offered as "name  (file.def)"; if that clashes too (same file name in
// another folder), as "name  (normalised/path.def)", so every row stays
// choosable.
CharacterChoices build_character_choices(const std::vector<QStringList>& rows);
// The same for the rows of the Characters table that are characters, read
// from the table one at a time (a big roster is not copied first).
CharacterChoices character_choices_of(const RosterTableModel& characters);

// "random", then "<name>  |  <path>" for every stage row (Name, Path).
QStringList build_stage_choices(const std::vector<QStringList>& rows);
QStringList stage_choices_of(const RosterTableModel& stages);

} // namespace taviro
