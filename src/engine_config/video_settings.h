#pragma once
// The nine video options of the settings page: their offered values, the
// conversion of engine config values into option texts (Load) and of option
// texts into the ten entries written to the engine (Save).

#include "engine_config/engine_config_files.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace taviro {

struct VideoOption {
    QString name;
    QStringList values;
    QString initial;
};
// In page order.
const std::vector<VideoOption>& VIDEO_OPTIONS();

// The text of a config value: strings as they are, true/false as words,
// numbers in decimal (1 -> "1", 1.0 -> "1.0"), other values as JSON text.
QString config_value_text(const ordered_json& value);

// Yes when the trimmed, lower-cased text is 1, true, yes, on or enabled.
QString _yn(const ordered_json& value, const QString& yes = QStringLiteral("Yes"), const QString& no = QStringLiteral("No"));
QString _en(const ordered_json& value);
// `yes` or `no` for the words 1, true, yes, on, enabled and 0, false, no,
// off, disabled (trimmed, any case); nothing for any other value.
std::optional<QString> yes_no_rule(const ordered_json& value, const QString& yes, const QString& no);
// "1" when the text in lower case is yes, enabled, true or 1, else "0".
QString yn01(const QString& text);
// The value read as a finite decimal number, truncated toward zero.
std::optional<QString> number_rule(const ordered_json& value);
// The renderer value's text: an offered one, or the file's own.
QString renderer_rule(const ordered_json& value);

// Sets each option found in the merged config (a value no rule reads as the
// file's own text); options not found keep their text.
void apply_loaded_config(const FlatConfig& config, QHash<QString, QString>& values);
// The ten entries of the video write, in order, from the nine option texts;
// the yes/no words become 1 or 0, any other text is written unchanged.
std::vector<std::pair<QString, QString>> video_entries(const QHash<QString, QString>& values);

} // namespace taviro
