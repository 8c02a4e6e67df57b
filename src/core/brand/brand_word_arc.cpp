/*
 * Reserves a fixed-size widget slightly taller than the arch and paints the arch centred in it.
 */
#include "core/brand/brand_word_arc.h"

#include "core/brand/brand_mark_painter.h"

#include <QPainter>

#include <cmath>

namespace kelu {

// A width of 56 gives 4.98, rounded up to 5, plus 2: a height of 7.
BrandWordArc::BrandWordArc(int width, QWidget *parent) : QWidget(parent), _width(width) {
    // Whole pixels for the layout; the painter keeps the exact 4/45 proportion.
    setFixedSize(width, static_cast<int>(std::ceil(width * 4.0 / 45.0)) + 2);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize BrandWordArc::sizeHint() const { return size(); }

void BrandWordArc::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const double arcHeight = _width * 4.0 / 45.0;
    // At width 56 this leaves about 1 pixel above and below for the arch to reach into.
    painter.translate(0, (height() - arcHeight) / 2);
    paintBrandWordArc(painter, QSizeF(_width, arcHeight));
}

}  // namespace kelu
