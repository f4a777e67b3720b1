#pragma once
// Byte <-> text conversions used for every file the program reads or writes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "common/platform.h"

namespace taviro {

// The platform's line ending, used for every text file the program writes.
inline constexpr const char* NEWLINE = platform::NEWLINE;

// UTF-8 decoding that drops every byte that is not part of a valid sequence
// instead of inserting replacement characters. A leading byte-order mark is
// dropped too unless `skip_bom` is false (for pieces cut out of a line).
QString decode_utf8_lossy(QByteArrayView bytes, bool skip_bom = true);
bool is_valid_utf8(QByteArrayView bytes);

// Windows-1252 in both directions. The five bytes the code page leaves
// undefined map to the C1 control characters of the same value, so every byte
// string survives a decode/encode round trip unchanged.
QString decode_cp1252(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray encode_cp1252(const QString& text);

// The lines of `text`, split at CR LF, CR or LF (an empty text is one line).
QStringList split_lines(QStringView text);

// The lines of the block that the first `header` opens ("[Info]", any letter
// case, anywhere in the text): from just after it up to the next line whose
// first non-blank character is "[". Without the header, the lines of the
// first `window` characters (all of them when negative).
QStringList block_lines(const QString& text, QLatin1StringView header, qsizetype window = -1);
// The same lines as views into `text` (nothing copied; valid while it is).
std::vector<QStringView> block_line_views(QStringView text, QLatin1StringView header, qsizetype window = -1);

// Where the value of a "key = value" line begins (after the "="), when the
// line starts with `key` in any letter case followed by blanks and "=";
// otherwise -1. ("spr" is not "sprite = x".)
qsizetype value_after_key(QStringView line, QLatin1StringView key);

// Replaces every line ending (CRLF, CR or LF) of `text` by `newline`.
QString normalize_newlines(const QString& text, const QString& newline);

} // namespace taviro
