#pragma once
// The engine's two configuration files, save/config.ini and save/config.json:
// the merged read used by the video settings page, the key lookup, and the
// two writes (screenpack and lifebar; video settings). Every write reads the
// current file first, changes only the keys the configurator owns and writes
// the whole file back atomically, so the engine's other keys survive.

#include "common/json_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace taviro {

using ordered_json = nlohmann::ordered_json;

struct ConfigPaths {
    QString save_folder;
    QString ini_file;
    QString json_file;
};
// Built from the engine folder each time they are needed.
ConfigPaths _config_paths(const QString& engine_folder);

// One entry of the merged read: the key as spelled in its file and its value
// (INI values are strings; JSON values keep their type).
struct FlatEntry {
    QString key;
    ordered_json value;
};
// Lower-case key -> entry.
using FlatConfig = std::map<QString, FlatEntry>;

// Both files merged: the "Video" object of the JSON file, then its top-level
// scalar members, then every INI key (sections in order), then every
// "key = value" line of the INI text; later entries win. Missing, unreadable
// or unparsable files contribute nothing.
FlatConfig _read_flat_config_dict(const ConfigPaths& paths);

// The value of the first name (case-insensitive) present in the map. A name
// present with a JSON null ends the search with no value.
std::optional<ordered_json> _lookup_config(const FlatConfig& config, const QStringList& names);

// Result of reading an existing JSON file.
struct JsonFileRead {
    enum class State { Missing, Ok, Unreadable, Unparsable };
    State state = State::Missing;
    ordered_json value;
    bool had_bom = false;
    QByteArray newline; // the file's own line ending, when it had one
    QString error;
};
JsonFileRead read_json_file(const QString& path);

// Creates the folder with its parents; false with the system's reason.
bool make_folder(const QString& path, QString* error = nullptr);

// Writes `Motif`/`LifeBar` (INI section Config) and `Motif`, `motif`,
// `LifeBar`, `lifebar` (JSON top level); an empty value is not written.
// Both files are created when missing. A failure of one file does not stop
// the other; an existing JSON file that cannot be read or parsed is left
// untouched. Returns false with one "<file>: <reason>" line per failure.
bool write_motif_files(const ConfigPaths& paths, const QString& motif, const QString& lifebar, QString* error = nullptr);

struct VideoWriteResult {
    bool ini_written = false;
    QString ini_error; // the system's reason when the INI write failed
    enum class Json { NotTried, Written, WriteFailed, Unreadable, Unparsable };
    Json json = Json::NotTried;
    QString json_error;
};
// The ten video entries (flags already "1"/"0") into section Video of the INI
// file and object "Video" of the JSON file. The JSON file is skipped when the
// INI write fails.
VideoWriteResult write_video_files(const ConfigPaths& paths, const std::vector<std::pair<QString, QString>>& entries);

} // namespace taviro
