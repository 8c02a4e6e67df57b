// Builder of ESC/POS byte streams: commands are appended in print order and the bytes taken at
// the end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace kelu {

using EscPosBytes = std::vector<std::uint8_t>;

class EscPos {
public:
    // ESC @: initialise the printer.
    EscPos &init();
    // ESC d n: print and feed n lines (low 8 bits); nothing when n <= 0.
    EscPos &feed(int n);
    // GS V 1: partial cut.
    EscPos &cut();
    // GS v 0 raster bands of at most 128 rows. `data` holds packed rows of ceil(width / 8)
    // bytes, most significant bit leftmost; throws std::invalid_argument when it is shorter
    // than the image.
    EscPos &rasterBitmap(std::span<const std::uint8_t> data, int width, int height);
    // The values as given (each written as its low 8 bits).
    EscPos &raw(std::initializer_list<int> values);
    EscPos &raw(std::span<const std::uint8_t> values);

    // A copy of every byte appended so far; later appends leave it unchanged.
    EscPosBytes bytes() const { return _bytes; }
    // Hands the bytes over and leaves the builder empty.
    EscPosBytes take() { return std::move(_bytes); }
    std::size_t size() const { return _bytes.size(); }

private:
    EscPosBytes _bytes;
};

}  // namespace kelu
