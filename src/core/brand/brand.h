// The program's logo strokes and colours. The paths are parsed once, on first use.
#pragma once

#include <QColor>
#include <QPainterPath>

namespace kelu {

namespace Brand {

inline constexpr QColor green{0x1B, 0x7A, 0x6E};
inline constexpr QColor white{0xFF, 0xFF, 0xFF};
inline constexpr QColor amber{0xE8, 0xA3, 0x3D};

// The smile of the mark, designed in a box 56 wide and 18 high (y grows downward).
inline constexpr double smileBoxWidth = 56;
inline constexpr double smileBoxHeight = 18;
const QPainterPath &smilePath();

// The arch under the product's word, designed in a box 132 wide and 12 high.
inline constexpr double wordArcBoxWidth = 132;
inline constexpr double wordArcBoxHeight = 12;
const QPainterPath &wordArcPath();

} // namespace Brand

}  // namespace kelu
