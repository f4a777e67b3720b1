#pragma once
// The configurator's own settings file, Taviro_Configurator.ini, as bytes.

#include "common/ordered_map.h"

#include <QByteArray>
#include <QString>

namespace taviro {

inline constexpr char SETTINGS_FILE_NAME[] = "Taviro_Configurator.ini";

struct SettingsValues {
    QString engine_folder;
    QString language;
    QString current_motif;
    QString default_motif;
    QString lifebar;
    OrderedStringMap char_names;
    OrderedStringMap stage_names;
    // Engine folder -> the code page its roster is read and written in, where
    // the user chose one.
    OrderedStringMap roster_code_pages;
};

// The whole file: sections General, ScreenPack, CharacterNames, StageNames in
// that order (then RosterCodePages when a code page was chosen), "key = value" lines, an empty line after each section.
QByteArray write_settings(const SettingsValues& values, const QByteArray& newline);

// Values as found in the file, untrimmed; a missing key reads as empty. Name
// keys are decoded (see encode_settings_key) but not yet normalised.
SettingsValues read_settings(const QByteArray& bytes);

// Keys are paths; the few characters that would change how the line reads
// back ("=", a leading "[", ";" or "#", blanks at either end, line breaks, and
// "%" itself) are written as %XX so that every key reads back unchanged.
QString encode_settings_key(const QString& key);
QString decode_settings_key(const QString& key);

} // namespace taviro
