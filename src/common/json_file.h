#pragma once
// The layout of every JSON file the program writes.

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace taviro {

// Two-space indentation, members in insertion order, ASCII only (\u escapes),
// no final line break; a leading byte-order mark when asked (to keep one the
// file had). Lines end in `newline`, else as the system ends them.
QByteArray json_file_bytes(const nlohmann::ordered_json& value, bool with_bom = false, const QByteArray& newline = {});

} // namespace taviro
