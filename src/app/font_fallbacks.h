#pragma once
// The program's face is "Segoe UI", a Windows font. Where it is missing
// (other systems, Windows without it, Wine) a sans face of the same kind
// stands in; left to itself the font matcher may pick a serif face.

#include <QStringList>

namespace taviro {

// The sans faces to try in place of "Segoe UI", best first, among the
// installed families (compared without regard to letter case; the installed
// spelling is returned). Empty when none of them is installed.
QStringList sans_fallbacks(const QStringList& installed_families);

} // namespace taviro
