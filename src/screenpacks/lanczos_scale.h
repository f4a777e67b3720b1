#pragma once
// A separable Lanczos-3 resampler on plain pixel buffers, used to shrink
// screenpack previews with high quality.

#include <cstdint>
#include <vector>

namespace taviro {

// Interleaved 8-bit channels, rows stored top to bottom without padding.
// For images with transparency the channels should be premultiplied.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> data;
};

// The Lanczos window with a = 3: sinc(x) * sinc(x / 3) inside |x| < 3, else 0.
double lanczos3(double x);

// Resizes to dst_width x dst_height (each at least 1): horizontal pass, then
// vertical pass, in floating point, rounded and clamped once at the end. When
// shrinking, the kernel is widened by the scale factor so every source pixel
// contributes. An empty source gives an empty buffer.
PixelBuffer lanczos3_resize(const PixelBuffer& src, int dst_width, int dst_height);

} // namespace taviro
