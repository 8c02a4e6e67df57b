// Painting of the brand mark (a rounded tile with an amber smile) and of the word arc.
#pragma once

#include <QSizeF>

class QPainter;

namespace kelu {

// The shape of the mark; the smile is the one in use.
enum class BrandMarkVariant { smile };

// primary: brand-green tile; inverted: white tile (for dark top bars).
enum class BrandMarkStyle { primary, inverted };

// Draws the mark into the rectangle from the origin to size.
void paintBrandMark(QPainter &painter, QSizeF size, BrandMarkStyle style);

// Draws the amber arch across the width of size, centred vertically.
void paintBrandWordArc(QPainter &painter, QSizeF size);

}  // namespace kelu
