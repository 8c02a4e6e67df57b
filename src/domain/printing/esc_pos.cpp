/*
 * Appends ESC/POS commands and image data to one growing byte vector in call order, each method
 * returning the builder so that calls can be chained.
 */
#include "domain/printing/esc_pos.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelu {

namespace {
constexpr int kMaxBandRows = 128;
}

EscPos &EscPos::init() { return raw({0x1B, 0x40}); }

EscPos &EscPos::feed(int n) {
    if (n > 0) raw({0x1B, 0x64, n});
    return *this;
}

EscPos &EscPos::cut() { return raw({0x1D, 0x56, 0x01}); }

// Splits the image into bands, each a raster command of its own with an 8-byte header. An image
// 576 wide and 300 high has 72 bytes a row and goes out as bands of 128, 128 and 44 rows. The size
// checks run before the first append, so these throws leave the stream as it was.
EscPos &EscPos::rasterBitmap(std::span<const std::uint8_t> data, int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("raster image with a negative size");
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    const std::size_t needed = rowBytes * static_cast<std::size_t>(height);
    if (data.size() < needed)
        throw std::invalid_argument("raster image data holds " + std::to_string(data.size()) +
                                    " bytes, " + std::to_string(needed) + " needed");
    const std::size_t bands = (static_cast<std::size_t>(height) + kMaxBandRows - 1) / kMaxBandRows;
    _bytes.reserve(_bytes.size() + needed + bands * 8);
    for (int start = 0; start < height;) {
        const int band = std::min(kMaxBandRows, height - start);
        // Row width in bytes and band height in rows, both low byte first.
        raw({0x1D, 0x76, 0x30, 0x00, static_cast<int>(rowBytes & 0xFF),
             static_cast<int>((rowBytes >> 8) & 0xFF), band & 0xFF, (band >> 8) & 0xFF});
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(start * rowBytes);
        _bytes.insert(_bytes.end(), from, from + static_cast<std::ptrdiff_t>(band * rowBytes));
        start += band;
    }
    return *this;
}

EscPos &EscPos::raw(std::initializer_list<int> values) {
    for (int v : values) _bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    return *this;
}

EscPos &EscPos::raw(std::span<const std::uint8_t> values) {
    _bytes.insert(_bytes.end(), values.begin(), values.end());
    return *this;
}

}  // namespace kelu
