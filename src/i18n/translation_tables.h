#pragma once
#include <utility>
#include <vector>

namespace taviro {

struct Overlay {
    const char* language;
    std::vector<std::pair<const char*, const char*>> texts;
};

// English texts in catalogue order: the complete list of translation keys.
const std::vector<std::pair<const char*, const char*>>& english_texts();
// Partial maps of the other languages, in the order they are applied.
const std::vector<Overlay>& language_overlays();

} // namespace taviro
