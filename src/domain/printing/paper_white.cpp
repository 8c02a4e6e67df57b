#include "domain/printing/paper_white.h"

#include <cstring>

namespace kelu {

namespace {

// x * a / 255 for the two 8-bit channels at bits 0 and 16 of `x` at once, rounded as the painter
// rounds it.
constexpr std::uint32_t byteMulPair(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    return t & 0xff00ffu;
}

constexpr std::uint32_t onWhite(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255) return pixel;
    if (alpha == 0) return 0xffffffffu;
    const std::uint32_t redBlue = byteMulPair(pixel, alpha);
    const std::uint32_t green = byteMulPair(pixel >> 8, alpha) & 0xffu;
    const std::uint32_t white = byteMulPair(0xffu, 255 - alpha);
    return 0xff000000u | (redBlue + (white << 16 | white)) | ((green + white) << 8);
}

}  // namespace

void layOnWhitePaper(std::uint32_t *pixels, std::size_t count) {
    std::size_t i = 0;
    // A rasterised page is mostly opaque (a page with a background) or mostly empty: four such
    // pixels are passed or whitened in one step.
    for (; i + 4 <= count; i += 4) {
        std::uint64_t pair[2];
        std::memcpy(pair, pixels + i, sizeof pair);
        const std::uint64_t alphas = (pair[0] & pair[1]) & 0xff000000ff000000ull;
        if (alphas == 0xff000000ff000000ull) continue;
        if (((pair[0] | pair[1]) & 0xff000000ff000000ull) == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 0xffffffffu;
            continue;
        }
        for (std::size_t k = i; k < i + 4; ++k) pixels[k] = onWhite(pixels[k]);
    }
    for (; i < count; ++i) pixels[i] = onWhite(pixels[i]);
}

}  // namespace kelu
