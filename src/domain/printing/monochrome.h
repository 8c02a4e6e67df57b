// Conversion of RGBA pixels to one bit per dot in the ESC/POS raster row format.
#pragma once

#include <cstdint>
#include <vector>

namespace kelu {

struct MonochromeImage {
    std::vector<std::uint8_t> data;  // rows of ceil(width / 8) bytes, most significant bit leftmost
    int height = 0;
    int width = 0;  // the picture's width rounded up to a multiple of 8
};

// The order of a pixel's 4 bytes in memory.
enum class PixelOrder { Rgba, Bgra };

// `rgba`: h rows of w pixels, 4 bytes each (R, G, B, A, or B, G, R, A for `PixelOrder::Bgra`;
// colour premultiplied by alpha), each row `stride` bytes apart. A dot is black when the pixel is
// not opaque white, A > 0 and (77 R + 150 G + 29 B) >> 8 < threshold.
std::vector<std::uint8_t> rgbaToMonochrome(const std::uint8_t *rgba, int w, int h, std::size_t stride,
                                           int threshold, PixelOrder order = PixelOrder::Rgba);

}  // namespace kelu
