// The colours that carry meaning on the restaurant screens, the same in both brightnesses: the
// brand teal, amber for what needs attention, green for ready or paid, red for failures, the
// table states' colours, and the warm strip of a missing cash shift. Surfaces, borders and text
// come from the palette (AppColors::paletteOf).
#pragma once

#include "core/theme/app_palette.h"

namespace kelu {

namespace RstColor {
inline constexpr QColor teal = AppColor::primary;
inline constexpr QColor amber = AppColor::amber;
inline constexpr QColor green = AppColor::success;
inline constexpr QColor red = AppColor::error;
inline constexpr QColor orange{0xEA, 0x58, 0x0C};
inline constexpr QColor darkOrange{0xC2, 0x41, 0x0C};
inline constexpr QColor purple{0x93, 0x33, 0xEA};
inline constexpr QColor cyan{0x08, 0x91, 0xB2};
inline constexpr QColor pink{0xDB, 0x27, 0x77};
inline constexpr QColor grey{0x52, 0x60, 0x6D};
// Dark marks on amber or white (a highlighted bar action's icon, the count badge's digits).
inline constexpr QColor ink{0x1F, 0x29, 0x33};
// The top bar's subtitle on teal.
inline constexpr QColor tealMist{0xBF, 0xE3, 0xDD};
// The strip of a missing cash shift: its background, icon and text.
inline constexpr QColor warnSoft{0xFB, 0xF1, 0xDF};
inline constexpr QColor warnIcon{0xB5, 0x75, 0x0F};
inline constexpr QColor warnText{0x7A, 0x4E, 0x08};
} // namespace RstColor

}  // namespace kelu
