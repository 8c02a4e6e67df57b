/*
 * Defines the light and dark palettes from 0xRRGGBB values. Both are built from constant
 * expressions, so they are ready before any start-up code runs.
 */
#include "core/theme/app_palette.h"

namespace kelu {

namespace {
// Splits the value into bytes: 0x1B7A6E gives 27, 122, 110.
constexpr QColor rgb(unsigned value) {
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
} // namespace

// Designated initialisers must follow the order of the struct's declaration.
const AppPalette AppPalette::light{
    .background = rgb(0xF4F6F7),
    .surface = rgb(0xFFFFFF),
    .surfaceAlt = rgb(0xF4F6F7),
    .border = rgb(0xE2E6EA),
    .text = rgb(0x1F2933),
    .textSecondary = rgb(0x52606D),
    .textMuted = rgb(0x7B8794),
    .accent = rgb(0x1B7A6E),
    .accentSoft = rgb(0xEAF4F2),
    .inputBorder = rgb(0xCBD2D9),
    .error = rgb(0xB91C1C),
    .success = rgb(0x196B43),
    .warning = rgb(0x9A5B00),
    .info = rgb(0x1D65C9),
};

// Surfaces grow lighter as they rise here, from background through surface to surfaceAlt; in the
// light palette surfaceAlt equals background.
const AppPalette AppPalette::dark{
    .background = rgb(0x10181D),
    .surface = rgb(0x1B2830),
    .surfaceAlt = rgb(0x223039),
    .border = rgb(0x2A3742),
    .text = rgb(0xF2F5F6),
    .textSecondary = rgb(0xB7C4CC),
    .textMuted = rgb(0x8A99A3),
    .accent = rgb(0x4CC2AE),
    .accentSoft = rgb(0x17332F),
    .inputBorder = rgb(0x3A4A55),
    .error = rgb(0xF87171),
    .success = rgb(0x5FD39A),
    .warning = rgb(0xE8A33D),
    .info = rgb(0x6CA8F5),
};

}  // namespace kelu
