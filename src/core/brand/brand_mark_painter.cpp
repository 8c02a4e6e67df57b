/*
 * Draws the mark and the word arch by scaling strokes designed in fixed boxes to the size asked
 * for. Both functions save and restore the painter, so the caller's pen, brush and transform
 * survive.
 */
#include "core/brand/brand_mark_painter.h"

#include "core/brand/brand.h"

#include <QPainter>

#include <algorithm>

namespace kelu {

void paintBrandMark(QPainter &painter, QSizeF size, BrandMarkStyle style) {
    const double s = std::min(size.width(), size.height());
    const double radius = 0.2708333 * s;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style == BrandMarkStyle::primary ? Brand::green : Brand::white);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);

    const double boxWidth = 58.0 / 96.0 * s;
    const double boxHeight = 19.0 / 96.0 * s;
    const QRectF box((size.width() - boxWidth) / 2, (size.height() - boxHeight) / 2, boxWidth,
                     boxHeight);
    // The smaller ratio keeps the smile undistorted inside its box: for a side of 96, 58/56 is
    // below 19/18, so the width decides and the spare height is split evenly.
    const double k = std::min(boxWidth / Brand::smileBoxWidth, boxHeight / Brand::smileBoxHeight);

    painter.translate(box.left() + (boxWidth - Brand::smileBoxWidth * k) / 2,
                      box.top() + (boxHeight - Brand::smileBoxHeight * k) / 2);
    painter.scale(k, k);
    // The width is in design units and grows with k, about 6.2 at a side of 96.
    QPen pen(Brand::amber, 6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Brand::smilePath());
    painter.restore();
}

void paintBrandWordArc(QPainter &painter, QSizeF size) {
    // Width alone sets the scale; height only centres the arch.
    const double k = size.width() / Brand::wordArcBoxWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0, (size.height() - Brand::wordArcBoxHeight * k) / 2);
    painter.scale(k, k);
    QPen pen(Brand::amber, 3.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Brand::wordArcPath());
    painter.restore();
}

}  // namespace kelu
