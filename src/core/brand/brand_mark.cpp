/*
 * A fixed-size widget that keeps the style and leaves all drawing to paintBrandMark(), which reads
 * the current style at each paint.
 */
#include "core/brand/brand_mark.h"

#include <QPainter>

namespace kelu {

BrandMark::BrandMark(int size, BrandMarkVariant variant, BrandMarkStyle style, QWidget *parent)
    : QWidget(parent), _side(size), _variant(variant), _style(style) {
    setFixedSize(size, size);
    // The rounded corners leave pixels unpainted, so the background must stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void BrandMark::setMarkStyle(BrandMarkStyle style) {
    if (style == _style) return;
    _style = style;
    update();
}

QSize BrandMark::sizeHint() const { return {_side, _side}; }

void BrandMark::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBrandMark(painter, QSizeF(width(), height()), _style);
}

}  // namespace kelu
