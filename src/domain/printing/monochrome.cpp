/*
 * Packs 32-bit pixels into one bit per dot, row by row, in a buffer that starts as all white
 * zeros, so the loop only has to set the bits of black dots.
 */
#include "domain/printing/monochrome.h"

#include <cstring>

namespace kelu {

std::vector<std::uint8_t> rgbaToMonochrome(const std::uint8_t *rgba, int w, int h, std::size_t stride,
                                           int threshold, PixelOrder order) {
    if (w <= 0 || h <= 0) return {};
    const std::size_t red = order == PixelOrder::Rgba ? 0 : 2;
    // Red and blue are bytes 0 and 2 in either order; green stays at 1 and alpha at 3.
    const std::size_t blue = 2 - red;
    const std::size_t rowBytes = (static_cast<std::size_t>(w) + 7) / 8;
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *row = rgba + static_cast<std::size_t>(y) * stride;
        std::uint8_t *dst = out.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            // Most of a printout is white paper: eight white dots in a row are passed in one step.
            if ((x & 7) == 0 && x + 8 <= w) {
                std::uint64_t run[4];
                std::memcpy(run, row + static_cast<std::size_t>(x) * 4, sizeof run);
                // All ones here means all 32 bytes are 0xFF. Adding 7, then the loop's own
                // increment, lands on the next multiple of 8.
                if ((run[0] & run[1] & run[2] & run[3]) == ~std::uint64_t(0)) {
                    x += 7;
                    continue;
                }
            }
            std::uint32_t px;
            std::memcpy(&px, row + static_cast<std::size_t>(x) * 4, 4);
            if (px == 0xFFFFFFFFu) continue;
            const std::uint8_t *p = row + static_cast<std::size_t>(x) * 4;
            const unsigned a = p[3];
            if (a == 0) continue;
            // The weights add up to 256, so the result stays within 0 to 255: pure opaque red
            // gives 77 * 255 >> 8 = 76.
            const unsigned lum = (77u * p[red] + 150u * p[1] + 29u * p[blue]) >> 8;
            if (static_cast<int>(lum) < threshold) dst[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
        }
    }
    return out;
}

}  // namespace kelu
