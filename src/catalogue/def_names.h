#pragma once
// Display names of definition files (.def) and the normalised form of
// relative paths that every path comparison uses.

#include <QString>

namespace taviro {

// Backslashes become "/", blanks at both ends go, then every leading "." and
// "/" goes. Nothing else changes (letter case, inner segments, trailing "/").
QString _norm_rel(const QString& path);

} // namespace taviro
