#pragma once
// Stage choice texts: "<name>  |  <path>", or "random".

#include <QString>

namespace taviro {

inline constexpr char STAGE_SEPARATOR[] = "  |  ";

QString stage_choice_text(const QString& name, const QString& path);

// The stage path a stage box text stands for: empty for "" or "random" (no
// particular stage); the part after the last separator, trimmed, so a name
// that itself holds the separator still yields its path; a text without the
// separator is taken as a path.
QString stage_path_from_choice(const QString& text);

} // namespace taviro
