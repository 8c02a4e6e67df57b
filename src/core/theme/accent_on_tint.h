// The accent as text on a tint of itself or on `accentSoft` (selected entries, chips): the
// theme's colour on its containers, darker than the accent in the light theme, where the accent
// itself reads too faintly on a tint.
#pragma once

#include "core/theme/app_palette.h"

namespace kelu {

inline QColor accentOnTint(const AppPalette &palette) {
    return &palette == &AppPalette::light ? QColor(0x15, 0x5F, 0x56) : palette.accent;
}

}  // namespace kelu
