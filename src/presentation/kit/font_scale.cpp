/*
 * Scales whichever size the font was set with, as Qt reports -1 for the other.
 */
#include "presentation/kit/font_scale.h"

#include <algorithm>
#include <cmath>

namespace kelu {

void scaleFont(QFont &font, double factor) {
    if (font.pixelSize() > 0) {
        // Rounded and at least 1, as Qt ignores a zero size: 13 px by 1.1 gives 14.
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    }
}

}  // namespace kelu
