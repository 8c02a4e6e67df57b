// Scales a font by a factor, whether its size is set in points or (as the theme sets it) in
// pixels.
#pragma once

#include <QFont>

namespace kelu {

void scaleFont(QFont &font, double factor);

}  // namespace kelu
