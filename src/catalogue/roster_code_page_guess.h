#pragma once
// Which code page a roster in a legacy code page is read in. A short roster
// gives the detector little to go on ("Destru\xEDda" is Western text and GBK
// alike); the folder names on disk settle it: the code page under which the
// most entries name files that exist is the roster's. The answer depends on
// the entries, not on how many non-ASCII bytes are left, so deleting a row
// does not flip it while any entry with such bytes still finds its file.

#include <QByteArray>
#include <QString>

namespace taviro {

class RosterDocument;
class RosterResolver;

// The detector's answer for the roster `bytes` (whole file) unless another
// code page in which the file round-trips makes more entries resolve to
// files. UTF-8 and UTF-16 files, and ASCII ones, keep what the document
// detects.
QString roster_code_page_by_listing(const QByteArray& bytes, RosterResolver& resolver);
// Whether the folder names may change the code page of a roster read into
// `document` (never for UTF-8 and UTF-16 files, nor for ASCII ones where the
// system's code page is UTF-8): until they are listed, its paths are not final.
bool roster_code_page_needs_listing(const RosterDocument& document);

} // namespace taviro
