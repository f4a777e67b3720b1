/*
 * Resizes 8-bit pixel buffers with a three-lobed Lanczos filter, one axis after the other. The
 * weights for each output column and row are worked out once, then a horizontal pass writes
 * unrounded values to an intermediate buffer and a vertical pass turns these into bytes. Rounding
 * only at the end keeps the first pass from adding its own error.
 */
#include "screenpacks/lanczos_scale.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace taviro {

namespace {

struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// The contributing source pixels and normalised weights of every output
// position along one axis.
std::vector<Taps> axis_taps(int src_size, int dst_size)
{
    const double scale = static_cast<double>(src_size) / dst_size;
    // Shrinking widens the filter so that all source pixels take part; enlarging keeps it at three
    // pixels a side. From 100 to 50, the scale is 2 and the support 6: output 0 has its centre at
    // 1 and uses source pixels 0 to 6.
    const double filter_scale = std::max(scale, 1.0);
    const double support = 3.0 * filter_scale;
    std::vector<Taps> out(static_cast<size_t>(dst_size));
    for (int x = 0; x < dst_size; ++x) {
        const double center = (x + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(center - support + 0.5)));
        const int hi = std::min(src_size, static_cast<int>(std::floor(center + support + 0.5)));
        Taps& taps = out[static_cast<size_t>(x)];
        taps.first = lo;
        double total = 0;
        for (int i = lo; i < hi; ++i) {
            const double w = lanczos3((i + 0.5 - center) / filter_scale);
            taps.weights.push_back(w);
            total += w;
        }
        // Dividing by the sum keeps a flat colour unchanged, also at the borders, where the window
        // is cut off.
        if (total != 0)
            for (double& w : taps.weights)
                w /= total;
    }
    return out;
}

} // namespace

double lanczos3(double x)
{
    x = std::fabs(x);
    if (x >= 3.0)
        return 0.0;
    // The formula below would divide zero by zero here; its limit is 1.
    if (x < 1e-12)
        return 1.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

PixelBuffer lanczos3_resize(const PixelBuffer& src, int dst_width, int dst_height)
{
    PixelBuffer out;
    if (src.width <= 0 || src.height <= 0 || src.channels <= 0
        || src.data.size() < static_cast<size_t>(src.width) * src.height * src.channels)
        return out;
    // A target size of zero or less becomes 1, since axis_taps divides by it.
    dst_width = std::max(dst_width, 1);
    dst_height = std::max(dst_height, 1);
    const int ch = src.channels;
    const auto xs = axis_taps(src.width, dst_width);
    const auto ys = axis_taps(src.height, dst_height);

    // Horizontal pass: src.height rows of dst_width pixels, unrounded (float
    // halves the memory of large sources at no visible cost).
    std::vector<float> mid(static_cast<size_t>(dst_width) * src.height * ch);
    for (int y = 0; y < src.height; ++y) {
        const std::uint8_t* row = src.data.data() + static_cast<size_t>(y) * src.width * ch;
        float* out_row = mid.data() + static_cast<size_t>(y) * dst_width * ch;
        for (int x = 0; x < dst_width; ++x) {
            const Taps& t = xs[static_cast<size_t>(x)];
            for (int c = 0; c < ch; ++c) {
                double sum = 0;
                for (size_t k = 0; k < t.weights.size(); ++k)
                    sum += t.weights[k] * row[(static_cast<size_t>(t.first) + k) * ch + c];
                out_row[static_cast<size_t>(x) * ch + c] = static_cast<float>(sum);
            }
        }
    }

    // Vertical pass, rounded and clamped to 0..255.
    out.width = dst_width;
    out.height = dst_height;
    out.channels = ch;
    out.data.resize(static_cast<size_t>(dst_width) * dst_height * ch);
    const size_t stride = static_cast<size_t>(dst_width) * ch;
    for (int y = 0; y < dst_height; ++y) {
        const Taps& t = ys[static_cast<size_t>(y)];
        for (size_t i = 0; i < stride; ++i) {
            double sum = 0;
            for (size_t k = 0; k < t.weights.size(); ++k)
                sum += t.weights[k] * mid[(static_cast<size_t>(t.first) + k) * stride + i];
            // Some weights are negative, so sums near sharp edges can fall below 0 or exceed 255
            // and would wrap round without the clamp.
            out.data[static_cast<size_t>(y) * stride + i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return out;
}

} // namespace taviro
