#pragma once
// The configurator's own settings file, Taviro_Configurator.ini, as bytes.

#include "common/ordered_map.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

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
    // Which stored names the player gave (keys of char_names and
    // stage_names), as its own section after the others. None when the file
    // has no such section (written by an older copy): every stored name then
    // counts as given.
    struct GivenNames {
        QStringList characters;
        QStringList stages;
    };
    std::optional<GivenNames> given_names;
    // Matches open with the video settings page's window size (the page's
    // switch), as the last section; absent means off.
    bool match_window_from_video = false;
};

// The stored names that win over the definition files: those the player gave,
// or all of them when nothing records which were given. The rest are read
// again from the files (Load All hands only these to the name reading).
OrderedStringMap names_given(const OrderedStringMap& stored, const std::optional<QStringList>& given);

// The whole file: sections General, ScreenPack, CharacterNames, StageNames in
// that order (then RosterCodePages when a code page was chosen, then
// GivenNames when known, then MatchWindow when its switch is on), "key = value"
// lines, an empty line after each section. Readers that know only the first four ignore the rest.
QByteArray write_settings(const SettingsValues& values, const QByteArray& newline);

// How much of the file to read: all of it, or all but the stored names
// (CharacterNames, StageNames, GivenNames), which only the engine folder's
// reading needs: the window shows without waiting for thousands of them.
enum class SettingsPart { All, WithoutNames };

// Values as found in the file, untrimmed; a missing key reads as empty. Name
// keys are decoded (see encode_settings_key) but not yet normalised.
SettingsValues read_settings(const QByteArray& bytes, SettingsPart part = SettingsPart::All);

// The stored names as the program keeps them: keys normalised, empty keys and
// names left out, and which of them the player gave.
struct StoredNames {
    OrderedStringMap characters;
    OrderedStringMap stages;
    QSet<QString> characters_given;
    QSet<QString> stages_given;
};
StoredNames read_stored_names(const QByteArray& bytes);

// Keys are paths; the few characters that would change how the line reads
// back ("=", a leading "[", ";" or "#", blanks at either end, line breaks, and
// "%" itself) are written as %XX so that every key reads back unchanged.
QString encode_settings_key(const QString& key);
QString decode_settings_key(const QString& key);

} // namespace taviro
