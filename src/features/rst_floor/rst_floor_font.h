// The floor's fonts: the widget's own family at a size in pixels and a weight.
#pragma once

#include <QFont>

namespace kelu {

inline QFont rstFloorFont(const QFont &base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

}  // namespace kelu
