#pragma once
// The music choices of the Quick Versus page: sound files below the engine's
// "sound" folder, the music named by a stage definition file, and the music a
// launch would play for the current choice.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace taviro {

class TreeListing;

// The first entry of the music list and the initial choice, in the current
// language ("(default / stage)").
QString default_music_entry();
// The entry showing the chosen stage's own music ("(stage) sound/x.mp3").
QString stage_music_entry(const QString& music);
// An empty text, the default entry in any language, or a text beginning
// with "(default" in any letter case.
bool is_default_music_text(const QString& text);

// Name patterns of sound files, in search order.
QStringList sound_file_patterns();

// Every sound file below <engine>/sound at any depth, as a path relative to
// the engine folder with forward slashes, without duplicates, sorted by its
// lower-case form (ties keep the order found). Empty without a sound folder.
QStringList list_sound_files(const QString& engine_folder, const TreeListing* tree = nullptr);

// The music path a stage definition text names: the first non-empty value of
// a "bgmusic", "bgm" or "music" key in its [Music] block (the whole text when
// it has no such block), unquoted, with forward slashes; empty when none.
QString stage_music_from_text(const QString& text);

// The same read from a file. A file that is missing, unreadable, larger than
// a definition file can reasonably be, or binary gives no music.
QString stage_music_from_file(const QString& path);

// The music a launch would play: nothing when Music is off; for the default
// entry (or an empty text) the stage's music, computed on demand; for a stage
// entry the path after its prefix; otherwise the text with forward slashes.
std::optional<QString> music_for_launch(bool music_on, const QString& music_text,
                                        const std::function<QString()>& stage_music);

} // namespace taviro
