/*
 * Serialises JSON with "\n" line breaks, then swaps in the wanted ending.
 */
#include "json_file.h"

#include "text_codec.h"

namespace taviro {

QByteArray json_file_bytes(const nlohmann::ordered_json& value, bool with_bom, const QByteArray& newline)
{
    const std::string text = value.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    QByteArray out = with_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    out += QByteArray::fromStdString(text);
    const QByteArray ending = newline.isEmpty() ? QByteArray(NEWLINE) : newline;
    // Breaks inside strings are dumped as escapes, so only layout breaks are replaced.
    if (ending != "\n")
        out.replace("\n", ending);
    return out;
}

} // namespace taviro
