/*
 * Draws each icon as vector strokes: cashIcon hands paintLineIcon the side, the colour and a
 * lambda that strokes the chosen shape. The coordinates in the lambda are the same whatever side
 * is asked for, and both eyes share one outline.
 */
#include "features/accounting/cash_account_icons.h"

#include "presentation/kit/line_icon_canvas.h"

#include <QPainterPath>

namespace kelu::features::accounting {

namespace {

void drawEye(QPainter &p) {
    QPainterPath lids;
    // Each lid is a quadratic curve between the corners, and such a curve gets only halfway to its
    // control point: at x 12 the upper one peaks at y 7.25 and the lower one at 16.75, so the iris
    // from 9 to 15 fits between them.
    lids.moveTo(2.5, 12);
    lids.quadTo(12, 2.5, 21.5, 12);
    lids.quadTo(12, 21.5, 2.5, 12);
    p.drawPath(lids);
    p.drawEllipse(QRectF(9, 9, 6, 6));
}

}  // namespace

QIcon cashIcon(CashIcon icon, const QColor &colour, int side) {
    return QIcon(paintLineIcon(side, colour, [icon](QPainter &p) {
        switch (icon) {
        case CashIcon::bank: {
            QPainterPath roof;
            roof.moveTo(3, 9);
            roof.lineTo(12, 3.5);
            roof.lineTo(21, 9);
            roof.closeSubpath();
            p.drawPath(roof);
            for (const qreal x : {6.5, 10.5, 13.5, 17.5}) p.drawLine(QPointF(x, 11.5), QPointF(x, 17));
            p.drawLine(QPointF(3, 20), QPointF(21, 20));
            break;
        }
        case CashIcon::cash:
            p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
            p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
            // A stroke a tenth of a unit long shows as a dot about as wide as the pen.
            p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.6));
            p.drawLine(QPointF(18.5, 14.5), QPointF(18.5, 14.6));
            break;
        case CashIcon::pencil:
            p.drawPolygon(QPolygonF({QPointF(15.5, 4.5), QPointF(19.5, 8.5), QPointF(8.5, 19.5), QPointF(4, 20), QPointF(4.5, 15.5)}));
            p.drawLine(QPointF(13, 7), QPointF(17, 11));
            break;
        case CashIcon::eye: drawEye(p); break;
        case CashIcon::eyeCrossed:
            drawEye(p);
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
            break;
        }
    }));
}

}  // namespace kelu::features::accounting
