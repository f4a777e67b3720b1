#pragma once
// Byte <-> text conversions used for every file the program reads or writes.

#include <QByteArray>
#include <QString>

#include "common/platform.h"

namespace taviro {

// The platform's line ending, used for every text file the program writes.
inline constexpr const char* NEWLINE = platform::NEWLINE;

// UTF-8 decoding that drops every byte that is not part of a valid sequence
// instead of inserting replacement characters. A leading byte-order mark is
// dropped too unless `skip_bom` is false (for pieces cut out of a line).
QString decode_utf8_lossy(const QByteArray& bytes, bool skip_bom = true);
bool is_valid_utf8(const QByteArray& bytes);

// Windows-1252 in both directions. The five bytes the code page leaves
// undefined map to the C1 control characters of the same value, so every byte
// string survives a decode/encode round trip unchanged.
QString decode_cp1252(const QByteArray& bytes);
// Characters the code page cannot hold become '?'.
QByteArray encode_cp1252(const QString& text);

// Replaces every line ending (CRLF, CR or LF) of `text` by `newline`.
QString normalize_newlines(const QString& text, const QString& newline);

} // namespace taviro
