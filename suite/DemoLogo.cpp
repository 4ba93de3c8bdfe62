/*
 * Builds a 96 by 64 uncompressed 24-bit bitmap in memory. The 54 bytes of file and information
 * headers are followed by pixel rows written bottom-up, with colourAt choosing each pixel by its
 * place relative to the centre.
 */
#include "suite/DemoLogo.h"

#include <QtEndian>

#include <cstdlib>

namespace tavro::suite::detail {

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

void append16(QByteArray &bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

void append32(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

unsigned colourAt(int x, int y, const LogoColours &colours)
{
    // Doubling keeps pixel centres on integers and symmetric: x = 0 gives 95, while x = 47 and x =
    // 48 both give 1.
    const int dx = std::abs(2 * x + 1 - kWidth); // distances from the centre, doubled
    const int dy = std::abs(2 * y + 1 - kHeight);
    // A disc of radius 22 pixels, compared as (2·22)² because the distances are doubled.
    if (dx * dx + dy * dy <= 22 * 22 * 4)
        return colours.centre;
    // A lozenge whose tips reach 85% of the half-width and half-height: dx/kWidth + dy/kHeight ≤
    // 0.85, multiplied out to stay in integers.
    if (dx * kHeight + dy * kWidth <= kWidth * kHeight * 85 / 100)
        return colours.shape;
    return colours.background;
}

} // namespace

QByteArray demoLogo(const LogoColours &colours)
{
    // Rows are rounded up to a multiple of four bytes. At 96 pixels a row is 288 bytes, already a
    // multiple, so no padding is added and the file is 54 + 18432 bytes.
    const int rowSize = (kWidth * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = quint32(rowSize * kHeight);
    QByteArray bytes;
    bytes.reserve(54 + int(pixelBytes));
    // file header
    bytes.append("BM", 2);
    append32(bytes, 54 + pixelBytes);
    append32(bytes, 0);
    append32(bytes, 54);
    // information header
    append32(bytes, 40);
    append32(bytes, kWidth);
    append32(bytes, kHeight);
    append16(bytes, 1);
    append16(bytes, 24);
    append32(bytes, 0); // no compression
    append32(bytes, pixelBytes);
    append32(bytes, 3780); // 96 dots per inch
    append32(bytes, 3780);
    append32(bytes, 0);
    append32(bytes, 0);
    // rows from the bottom up, pixels as blue, green, red
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned rgb = colourAt(x, y, colours);
            bytes.append(char(rgb & 0xff));
            bytes.append(char((rgb >> 8) & 0xff));
            bytes.append(char((rgb >> 16) & 0xff));
        }
        bytes.append(QByteArray(rowSize - kWidth * 3, '\0'));
    }
    return bytes;
}

} // namespace tavro::suite::detail
