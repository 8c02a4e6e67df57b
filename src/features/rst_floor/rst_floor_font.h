// The floor's fonts: the widget's own family at a size of the tokens and a weight.
#pragma once

#include "core/theme/app_tokens.h"

#include <QFont>

namespace kelu {

inline QFont rstFloorFont(const QFont &base, TextSize size, int weight) {
    QFont f = base;
    f.setPixelSize(AppTokens::px(size));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

}  // namespace kelu
