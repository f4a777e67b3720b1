#pragma once
// The file a drawn page icon is kept in between starts: a short header and
// the pixels as they are in memory, so reading it back costs a copy, not an
// image decoder.

#include <QImage>
#include <QString>

namespace taviro {

// The largest side a kept glyph may have.
constexpr int GLYPH_FILE_MAX_SIDE = 1024;

// Writes `image` (any format; kept premultiplied ARGB32) to `file`, whole or
// not at all. False when it cannot be written or is empty or too large.
bool write_glyph_file(const QString& file, const QImage& image);

// The image kept in `file`; null when the file is missing, short, too long,
// of another kind or of a size out of range.
QImage read_glyph_file(const QString& file);

} // namespace taviro
