#pragma once
// Conversions between text and the legacy Windows code pages that roster and
// definition files are written in. The only place that knows how the platform
// converts: the Windows API on Windows, Qt's converters (ICU) elsewhere.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace taviro {

// The name shown to the user and stored in the settings file ("GBK"), or empty
// when the number is not one of the supported code pages.
QString code_page_name(unsigned windows_number);
// The supported legacy code pages, in the order a choice box lists them.
QStringList legacy_code_page_names();

// Nothing when a byte sequence is not valid in the code page (or the code page
// is unknown). Empty input decodes to empty text.
std::optional<QString> decode_code_page(QByteArrayView bytes, const QString& code_page);
// Nothing when a character has no exact byte form in the code page.
std::optional<QByteArray> encode_code_page(const QString& text, const QString& code_page);

// The system's ANSI code page (what the engine reads text files in on
// Windows), or empty where the system has none.
QString system_code_page();

} // namespace taviro
