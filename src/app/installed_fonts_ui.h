#pragma once
// Which font families this system has.

#include <QString>

namespace taviro {

// Whether a family is installed (letter case aside), looked up in the list of
// installed families. Asking the font database directly (hasFamily) runs the
// system's alias rules for the name, which costs more than listing them all.
bool family_installed(const QString& family);

} // namespace taviro
