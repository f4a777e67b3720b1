/*
 * Packs an image into one block of bytes and back: a 12-byte header, then rows of width * 4 bytes
 * without padding. The writer builds the whole block in memory before it touches the disk. The
 * reader checks length, magic and sides before it creates an image, and answers every failure with
 * a null one. Both rely on the same header layout and side limit, so they have to change together.
 */
#include "app/glyph_file_ui.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace taviro {

namespace {

// "TVGLYPH1", then the width and the height (16 bits each, little-endian),
// then each line's pixels (premultiplied ARGB32 in the machine's byte order:
// the file never leaves the machine that wrote it).
constexpr char MAGIC[8] = {'T', 'V', 'G', 'L', 'Y', 'P', 'H', '1'};
constexpr qsizetype HEADER = sizeof MAGIC + 4;

} // namespace

bool write_glyph_file(const QString& file, const QImage& image)
{
    if (image.isNull() || image.width() > GLYPH_FILE_MAX_SIDE || image.height() > GLYPH_FILE_MAX_SIDE)
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype line = qsizetype(pixels.width()) * 4;
    QByteArray bytes(HEADER + line * pixels.height(), Qt::Uninitialized);
    std::memcpy(bytes.data(), MAGIC, sizeof MAGIC);
    // Both sides are at most 1024 here, so neither is cut by the 16-bit cast.
    qToLittleEndian<quint16>(quint16(pixels.width()), bytes.data() + sizeof MAGIC);
    qToLittleEndian<quint16>(quint16(pixels.height()), bytes.data() + sizeof MAGIC + 2);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bytes.data() + HEADER + line * y, pixels.constScanLine(y), size_t(line));
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a short write
    // leaves an older file as it was.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

QImage read_glyph_file(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // 12 + 1024 * 1024 * 4 = 4194316 bytes, checked before readAll() so that a huge file is never
    // loaded.
    const qint64 most = HEADER + qint64(GLYPH_FILE_MAX_SIDE) * GLYPH_FILE_MAX_SIDE * 4;
    if (in.size() < HEADER || in.size() > most)
        return {};
    const QByteArray bytes = in.readAll();
    if (bytes.size() < HEADER || std::memcmp(bytes.constData(), MAGIC, sizeof MAGIC) != 0)
        return {};
    const int width = qFromLittleEndian<quint16>(bytes.constData() + sizeof MAGIC);
    const int height = qFromLittleEndian<quint16>(bytes.constData() + sizeof MAGIC + 2);
    const qsizetype line = qsizetype(width) * 4;
    // The length must match exactly, which keeps the row copies below inside the buffer: a 2 by 3
    // glyph takes 12 + 8 * 3 = 36 bytes.
    if (width < 1 || height < 1 || width > GLYPH_FILE_MAX_SIDE || height > GLYPH_FILE_MAX_SIDE || bytes.size() != HEADER + line * height)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + HEADER + line * y, size_t(line));
    return image;
}

} // namespace taviro
