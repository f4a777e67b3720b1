#pragma once
// Which encoding a text file is in, decided over the whole file: UTF-8 when
// the bytes are valid UTF-8, else a legacy code page whose decoding encodes
// back to the very same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace taviro {

inline constexpr char UTF8_NAME[] = "UTF-8";

struct EncodingGuess {
    QString code_page; // "UTF-8" or one of legacy_code_page_names()
    // The detector named this code page with enough evidence behind it (many
    // non-ASCII bytes); a short name alone decodes in several code pages.
    bool clear = false;
};

// Whether a code page detector was built in; without one an unclear file is
// taken to be in the caller's or the system's code page.
bool encoding_detector_available();

// `bytes` without a byte-order mark. `preferred` (the roster's code page, or
// the user's choice) wins whenever the detector's answer is unclear and the
// preferred code page round-trips. Falls back to Windows-1252, which keeps
// every byte.
EncodingGuess guess_encoding(const QByteArray& bytes, const QString& preferred = {});

// Decodes with a code page from guess_encoding (or the user's choice); bytes
// that code page cannot decode fall back to Windows-1252 so nothing is lost.
QString decode_with(QByteArrayView bytes, const QString& code_page);
// Nothing when a character cannot be written in the code page.
std::optional<QByteArray> encode_with(const QString& text, const QString& code_page);

// Whether `bytes` decode in `code_page` (as decode_with does) and encode
// back to the very same bytes.
bool round_trips_in(QByteArrayView bytes, const QString& code_page);

// Decodes a whole text file: a UTF-8 byte-order mark is dropped, then the
// encoding is guessed as above.
QString decode_text_file(const QByteArray& bytes, const QString& preferred = {});

} // namespace taviro
