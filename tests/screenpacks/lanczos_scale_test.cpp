/*
 * Checks lanczos3_resize against a slow evaluation that sums over the whole source image for each
 * output pixel. The data rows give the sizes, random_image builds the source, and reference turns
 * weight and kernel into the expected pixels. The two results are then compared byte by byte with
 * a tolerance of one. A second test covers constant colour and input that cannot be resized.
 */
#include "test_support.h"

#include "screenpacks/lanczos_scale.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace taviro;

namespace {

// The Lanczos-3 kernel written out from its definition.
double kernel(double x)
{
    // The quotient below would be 0/0 here; its limit is 1.
    if (x == 0)
        return 1;
    if (std::abs(x) >= 3)
        return 0;
    const double pi = 3.14159265358979323846;
    return (std::sin(pi * x) / (pi * x)) * (std::sin(pi * x / 3) / (pi * x / 3));
}

// Weight of source pixel i for output pixel o along an axis of n -> m pixels:
// the kernel stretched by the shrink factor, at the distance of the centres.
double weight(int i, int o, int n, int m)
{
    const double s = static_cast<double>(n) / m;
    // When enlarging, s is below 1 and the kernel keeps its width of three source pixels on each
    // side.
    const double stretch = std::max(s, 1.0);
    // Centre of output pixel o in source coordinates. For 40 -> 20 pixels and o = 0 it is 1.0, so
    // source pixel 0, centred at 0.5, gets d = -0.25.
    const double centre = (o + 0.5) * s;
    const double d = (i + 0.5 - centre) / stretch;
    // Pixels whose centre lies more than the support away do not contribute.
    if (std::abs(i + 0.5 - centre) > 3 * stretch + 0.5)
        return 0;
    return kernel(d);
}

// Direct two-dimensional evaluation over every source pixel.
PixelBuffer reference(const PixelBuffer& src, int w, int h)
{
    PixelBuffer out{w, h, src.channels, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * src.channels)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < src.channels; ++c) {
                double sum = 0, total = 0;
                for (int j = 0; j < src.height; ++j)
                    for (int i = 0; i < src.width; ++i) {
                        const double k = weight(i, x, src.width, w) * weight(j, y, src.height, h);
                        sum += k * src.data[(static_cast<size_t>(j) * src.width + i) * src.channels + c];
                        // Dividing by the summed weights keeps the brightness right near the
                        // borders, where part of the kernel falls outside the image.
                        total += k;
                    }
                // The kernel's negative lobes can push a value below 0 or above 255, which the
                // cast to a byte would not survive.
                const double v = std::clamp(sum / total, 0.0, 255.0);
                out.data[(static_cast<size_t>(y) * w + x) * src.channels + c] = static_cast<std::uint8_t>(std::lround(v));
            }
    return out;
}

PixelBuffer random_image(int w, int h, int channels, unsigned seed)
{
    // mt19937 yields the same numbers for a seed on every platform, so a failure can be repeated.
    std::mt19937 rng(seed);
    PixelBuffer b{w, h, channels, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * channels)};
    // Smooth areas with sharp edges and noise: exercises ringing and clamping.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                int v = (x * 255 / std::max(1, w - 1) + c * 60) % 256;
                if ((x / 5 + y / 4) % 2)
                    v = 255 - v;
                v += static_cast<int>(rng() % 41) - 20;
                b.data[(static_cast<size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
    return b;
}

} // namespace

class LanczosScaleTest : public QObject {
    Q_OBJECT
private slots:
    void matches_a_direct_two_dimensional_evaluation_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("channels");
        QTest::newRow("halve") << QSize(40, 30) << QSize(20, 15) << 4;
        QTest::newRow("odd factors") << QSize(53, 37) << QSize(17, 11) << 3;
        QTest::newRow("one axis only") << QSize(64, 9) << QSize(21, 9) << 1;
        // The stretch is 13 across and 7 down, so every source pixel lies within the kernel.
        QTest::newRow("to a single pixel") << QSize(13, 7) << QSize(1, 1) << 4;
        QTest::newRow("slight shrink") << QSize(30, 30) << QSize(29, 27) << 2;
    }
    void matches_a_direct_two_dimensional_evaluation()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(int, channels);
        const PixelBuffer src = random_image(from.width(), from.height(), channels, 7);
        const PixelBuffer got = lanczos3_resize(src, to.width(), to.height());
        const PixelBuffer want = reference(src, to.width(), to.height());
        QCOMPARE(got.width, to.width());
        QCOMPARE(got.height, to.height());
        QCOMPARE(got.channels, channels);
        // The loop below indexes both buffers by the size of the first, so the sizes have to agree
        // before it runs.
        QCOMPARE(got.data.size(), want.data.size());
        int worst = 0;
        for (size_t i = 0; i < got.data.size(); ++i)
            worst = std::max(worst, std::abs(int(got.data[i]) - int(want.data[i])));
        // Only the rounding of the final value may differ.
        QVERIFY2(worst <= 1, qPrintable(QString("largest difference %1").arg(worst)));
    }

    void flat_colour_stays_flat_and_empty_input_gives_nothing()
    {
        PixelBuffer flat{50, 20, 4, {}};
        for (int i = 0; i < 50 * 20; ++i)
            flat.data.insert(flat.data.end(), {200, 10, 255, 0});
        // Neither 50/7 nor 20/3 is whole, so the weights vary between output pixels, yet the
        // colour must come out exactly.
        const PixelBuffer out = lanczos3_resize(flat, 7, 3);
        for (size_t i = 0; i < out.data.size(); i += 4)
            QCOMPARE(std::vector<int>({out.data[i], out.data[i + 1], out.data[i + 2], out.data[i + 3]}), std::vector<int>({200, 10, 255, 0}));
        QVERIFY(lanczos3_resize(PixelBuffer{}, 10, 10).data.empty());
        // 4 x 4 pixels of 4 channels need 64 bytes; with only 10 the result must be empty.
        PixelBuffer short_data{4, 4, 4, std::vector<std::uint8_t>(10)};
        QVERIFY(lanczos3_resize(short_data, 2, 2).data.empty());
    }
};

TAVIRO_TEST(LanczosScaleTest)
#include "lanczos_scale_test.moc"
