/*
 * Paints a padlock into a transparent pixmap, with sizes given as fractions of the side, and hands
 * it back in a parentless label that the caller must place.
 */
#include "features/settings/lock_mark.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kelu {

QLabel *lockMark(const QColor &colour, int side) {
    // At twice the density a side of 12 gives 24 by 24 real pixels, while drawing still uses 0 to
    // 12.
    const qreal ratio = 2.0;
    QPixmap pixmap(int(side * ratio), int(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    // The shackle, then the body.
    QPen pen(colour, s * 0.12);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so this is the upper half; it ends at 0.33, where
    // the legs start.
    painter.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.5), 0, 180 * 16);
    painter.drawLine(QPointF(s * 0.28, s * 0.33), QPointF(s * 0.28, s * 0.48));
    painter.drawLine(QPointF(s * 0.72, s * 0.33), QPointF(s * 0.72, s * 0.48));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(s * 0.16, s * 0.46, s * 0.68, s * 0.48), s * 0.1, s * 0.1);
    painter.end();
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("lockMark"));
    label->setPixmap(pixmap);
    label->setFixedSize(side, side);
    return label;
}

}  // namespace kelu
