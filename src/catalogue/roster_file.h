#pragma once
// The engine's roster file (data/select.def): reading the [Characters] and
// [ExtraStages] sections and rewriting one section while every byte outside
// the replaced section bodies stays as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace taviro {

// The roster file as text, with what is needed to write it back unchanged:
// valid UTF-8 (with or without a byte-order mark) stays UTF-8; anything else
// is read and written as Windows-1252, so no byte is lost either way.
struct RosterText {
    QString text;
    bool cp1252 = false;
    bool bom = false;
};

RosterText decode_roster(const QByteArray& bytes);
QByteArray encode_roster(const RosterText& roster);

struct RosterCharacter {
    QString path;
    QString stage; // field 2 as written, "random" when the line has none
};

struct RosterEntries {
    std::vector<RosterCharacter> characters;
    QStringList stages;
};

// Entries of the first [Characters] and the first [ExtraStages] section.
RosterEntries parse_roster(const QString& text);

// The section's lines as written: "path[, stage][, order=N]" for characters. An
// entry beginning with "[" gets one leading blank so it cannot end its section.
QStringList character_lines(const std::vector<QStringList>& rows);
QStringList stage_lines(const std::vector<QStringList>& rows);

// Replaces every `[name]` header (any letter case, at a line start after
// optional blanks) and its body by "[name]", the lines and a final line break,
// each line ended with `newline`. A text without such a header is returned as is.
QString replace_roster_section(const QString& text, const QString& name, const QStringList& lines,
                               const QString& newline);

// The first line ending in the text, else `fallback`.
QString first_line_ending(const QString& text, const QString& fallback);

} // namespace taviro
