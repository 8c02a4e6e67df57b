// A page rasterised on a transparent picture, laid on white paper: each pixel becomes opaque with
// the colour a painter gives when it draws the page over white (the colour premultiplied by its
// alpha, rounded, plus white times the rest), so a printout does not change with the way it was
// laid on the paper.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelu {

// `pixels`: `count` pixels of 32 bits, alpha in the top byte and straight (not premultiplied)
// colour below it, made opaque on white in place. A fully opaque pixel is left as it is.
void layOnWhitePaper(std::uint32_t *pixels, std::size_t count);

}  // namespace kelu
