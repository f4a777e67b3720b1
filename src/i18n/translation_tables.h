#pragma once
#include <utility>
#include <vector>

namespace taviro {

using TextList = std::vector<std::pair<const char*, const char*>>;

struct Overlay {
    const char* language;
    TextList texts;
};

// English texts in catalogue order: the complete list of translation keys.
const TextList& english_texts();
// The maps of the other languages, in the order they are applied.
const std::vector<Overlay>& language_overlays();

// One overlay per language, each in a file of its own.
TextList overlay_es();
TextList overlay_it();
TextList overlay_pt_br();
TextList overlay_pt();
TextList overlay_ja();
TextList overlay_ko();
TextList overlay_ru();

} // namespace taviro
