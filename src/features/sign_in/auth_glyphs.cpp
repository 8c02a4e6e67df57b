/*
 * Strokes three small glyphs with QPainter. authGlyphSize() is the one source of their size: the
 * constructor fixes the widget to it, and paintEvent() divides its width by the glyph's grid width
 * to get the scale, so coordinates and pen widths below are in grid units.
 */
#include "features/sign_in/auth_glyphs.h"

#include "core/brand/brand.h"
#include "core/theme/app_palette.h"

#include <QPainter>

namespace kelu {

QSizeF authGlyphSize(AuthGlyph glyph) {
    switch (glyph) {
    // The height keeps the box's proportions: a box twice as wide as high would give 16 by 8.
    case AuthGlyph::smile: return {16, 16 * Brand::smileBoxHeight / Brand::smileBoxWidth};
    case AuthGlyph::offline: return {24, 24};
    case AuthGlyph::bars: return {22, 22};
    }
    return {};
}

AuthGlyphWidget::AuthGlyphWidget(AuthGlyph glyph, QWidget *parent) : QWidget(parent), _glyph(glyph) {
    setAttribute(Qt::WA_TranslucentBackground);
    const QSizeF size = authGlyphSize(glyph);
    // Rounding up keeps a fractional height from cutting off the last row of pixels.
    setFixedSize(qCeil(size.width()), qCeil(size.height()));
}

QSize AuthGlyphWidget::sizeHint() const { return authGlyphSize(_glyph).toSize(); }

void AuthGlyphWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal width = authGlyphSize(_glyph).width();
    switch (_glyph) {
    case AuthGlyph::smile: {
        painter.scale(width / Brand::smileBoxWidth, width / Brand::smileBoxWidth);
        QPen pen(AppColor::amber, 7, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawPath(Brand::smilePath());
        break;
    }
    case AuthGlyph::offline: {
        // 24 / 26 is about 0.92, so the 2.5 pen comes out near 2.3 pixels.
        painter.scale(width / 26, width / 26);
        QPen pen(AppColor::white, 2.5, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawEllipse(QPointF(13, 13), 9, 9);
        // The amber arc covers half of the white ring exactly: centre 13 and radius 9 span 4 to
        // 22, the arc's rectangle.
        pen.setColor(AppColor::amber);
        painter.setPen(pen);
        // From the top, half a turn clockwise: the right half (Qt counts angles anticlockwise).
        painter.drawArc(QRectF(4, 4, 18, 18), 90 * 16, -180 * 16);
        break;
    }
    case AuthGlyph::bars: {
        painter.scale(width / 26, width / 26);
        QPen pen(AppColor::white, 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // With y growing downwards, the bars stand on 22 and rise 8, 14 and 10 units.
        painter.drawLine(QPointF(4, 22), QPointF(4, 14));
        painter.drawLine(QPointF(11, 22), QPointF(11, 8));
        painter.drawLine(QPointF(18, 22), QPointF(18, 12));
        pen.setColor(AppColor::amber);
        painter.setPen(pen);
        painter.drawLine(QPointF(22, 8), QPointF(25, 5));
        break;
    }
    }
}

}  // namespace kelu
