/*
 * Strokes the chosen icon with one pen onto a transparent pixmap. The colour is baked into the
 * pixels, so another colour or theme needs a new pixmap.
 */
#include "features/sign_in/auth_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kelu {

QPixmap authIcon(AuthIcon icon, int side, const QColor &colour, qreal ratio) {
    // side counts logical pixels: 40 at the default ratio of 2.0 allocates 80 by 80 device pixels
    // that are still laid out as 40. The ratio must be set before the painter opens.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24-unit grid.
    p.scale(side / 24.0, side / 24.0);
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case AuthIcon::eye:
    case AuthIcon::eyeOff: {
        QPainterPath lid;
        lid.moveTo(2, 12);
        // A quadratic curve goes only halfway to its control point, so the lid spans y 7 to 17 and
        // clears the pupil's 8.8 to 15.2.
        lid.quadTo(12, 2, 22, 12);
        lid.quadTo(12, 22, 2, 12);
        p.drawPath(lid);
        p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
        if (icon == AuthIcon::eyeOff) p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    }
    case AuthIcon::computer:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case AuthIcon::till:
        p.drawRoundedRect(QRectF(4, 10, 16, 10), 1.5, 1.5);
        p.drawRect(QRectF(8, 3, 8, 7));
        p.drawLine(QPointF(7, 14), QPointF(17, 14));
        break;
    case AuthIcon::phone:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case AuthIcon::letterChecked:
        p.drawRect(QRectF(3, 9, 18, 12));
        p.drawLine(QPointF(3, 9), QPointF(12, 15));
        p.drawLine(QPointF(21, 9), QPointF(12, 15));
        p.drawLine(QPointF(7, 4), QPointF(10, 7));
        p.drawLine(QPointF(10, 7), QPointF(17, 1.5));
        break;
    }
    return pixmap;
}

}  // namespace kelu
