/*
 * Draws each kit icon as strokes on the 24-unit grid that paintLineIcon prepares, and wraps the
 * resulting pixmap in a QIcon. The drawing code sets no pen, brush or scale of its own, so colour,
 * line width and size come from the canvas alone. Each call paints anew; nothing is cached here.
 */
#include "presentation/kit/kit_icons.h"

#include "presentation/kit/line_icon_canvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kelu {

QIcon kitIcon(KitIcon icon, const QColor &colour, int side) {
    return QIcon(paintLineIcon(side, colour, [icon](QPainter &p) {
    switch (icon) {
    case KitIcon::search:
        p.drawEllipse(QRectF(4, 4, 12, 12));
        // The handle starts at the lens rim: the circle has its centre at (10, 10) and radius 6,
        // so its lower right point lies near 14.24 on both axes.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case KitIcon::person:
        p.drawEllipse(QRectF(8, 3.5, 8, 8));
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn. Only the
        // upper half of the ellipse is drawn, from y 13 to 20; its lower half would run to 27, off
        // the grid.
        p.drawArc(QRectF(4, 13, 16, 14), 0, 180 * 16);
        break;
    case KitIcon::truck:
        p.drawRect(QRectF(2.5, 6, 11, 9));
        p.drawPolyline(QPolygonF({QPointF(13.5, 9), QPointF(18, 9), QPointF(21.5, 12.5), QPointF(21.5, 15), QPointF(13.5, 15)}));
        p.drawEllipse(QRectF(4.5, 15, 4, 4));
        p.drawEllipse(QRectF(15.5, 15, 4, 4));
        break;
    case KitIcon::wallet:
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 2.5, 2.5);
        p.drawLine(QPointF(5, 6), QPointF(16, 3.5));
        p.drawRoundedRect(QRectF(14, 10.5, 7, 4.5), 1.5, 1.5);
        break;
    case KitIcon::calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    // The braces give the path its own scope; without them the later case label would jump past
    // its initialisation, which C++ rejects.
    case KitIcon::warehouse: {
        QPainterPath roof;
        roof.moveTo(2.5, 9);
        roof.lineTo(12, 3.5);
        roof.lineTo(21.5, 9);
        p.drawPath(roof);
        p.drawPolyline(QPolygonF({QPointF(4.5, 9), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 9)}));
        p.drawRect(QRectF(8.5, 13, 7, 7.5));
        break;
    }
    case KitIcon::clock:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    }
    }));
}

}  // namespace kelu
