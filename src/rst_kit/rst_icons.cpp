/*
 * Draws the restaurant icons as strokes and small filled marks on a 24-unit square. rstIcon wraps
 * the pixmap of rstIconPixmap, which gives paintLineIcon a callback into paint(); there a switch
 * picks the shapes, and drawClock and drawCloud serve several icons. Outlines rely on the pen and
 * brush the painter arrives with, while solid parts are filled with the colour passed along. No
 * state is kept between calls.
 */
#include "rst_kit/rst_icons.h"

#include "presentation/kit/line_icon_canvas.h"

#include <QPainter>
#include <QPainterPath>

namespace kelu {

namespace {

// The hands are fractions of the face, so the clock keeps its proportions at both sizes used here.
// On the 18-unit face at (3, 3) the centre is (12, 12) and the hands end at (12, 6.96) and (15.6,
// 14.16).
void drawClock(QPainter &p, QRectF face) {
    p.drawEllipse(face);
    const QPointF c = face.center();
    p.drawPolyline(QPolygonF({QPointF(c.x(), c.y() - face.height() * 0.28), c,
                              QPointF(c.x() + face.width() * 0.2, c.y() + face.height() * 0.12)}));
}

// One closed outline of three clockwise arcs: the left lobe from its bottom to its top, the large
// middle lobe, then the right lobe down to (19, 19). arcTo joins each arc to the previous one with
// a straight line, and closing the path draws the flat base along y = 19.
void drawCloud(QPainter &p) {
    QPainterPath cloud;
    cloud.moveTo(7, 19);
    cloud.arcTo(QRectF(2, 11, 8, 8), 270, -180);
    cloud.arcTo(QRectF(6, 5, 11, 11), 180, -160);
    cloud.arcTo(QRectF(15, 11, 8, 8), 80, -170);
    cloud.closeSubpath();
    p.drawPath(cloud);
}

// Two angle units meet here: drawArc counts in sixteenths of a degree, hence the factors of 16,
// while QPainterPath::arcTo takes whole degrees. In both, 0 is at three o'clock and positive
// sweeps run counter-clockwise. The switch has no default, so an enum value added without a case
// draws nothing.
void paint(QPainter &p, RstIcon icon, const QColor &colour) {
    switch (icon) {
    case RstIcon::checkCircle:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9)}));
        break;
    case RstIcon::people:
        p.drawEllipse(QRectF(5, 5, 6, 6));
        // A half-turn from 0 draws just the upper half of the ellipse. Both shoulder arcs end at y
        // = 19 (13 + 6 and 14 + 5), so the two figures share a baseline.
        p.drawArc(QRectF(2, 13, 12, 12), 0, 180 * 16);
        p.drawEllipse(QRectF(14, 6, 5, 5));
        p.drawArc(QRectF(13, 14, 9, 10), 0, 180 * 16);
        break;
    case RstIcon::restaurantMenu:
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        p.drawPolyline(QPolygonF({QPointF(4, 3), QPointF(4, 8), QPointF(10, 8), QPointF(10, 3)}));
        p.drawLine(QPointF(17, 13), QPointF(17, 21));
        p.drawRoundedRect(QRectF(14.5, 3, 5, 10), 2.5, 2.5);
        break;
    case RstIcon::receiptLong:
        p.drawPolyline(QPolygonF({QPointF(5, 21), QPointF(5, 3), QPointF(19, 3), QPointF(19, 21), QPointF(16.5, 19.5),
                                  QPointF(14, 21), QPointF(12, 19.5), QPointF(10, 21), QPointF(7.5, 19.5),
                                  QPointF(5, 21)}));
        for (qreal y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(8.5, y), QPointF(15.5, y));
        break;
    case RstIcon::payments:
        p.drawRoundedRect(QRectF(2.5, 5, 16, 10), 1.5, 1.5);
        p.drawEllipse(QRectF(8, 7.5, 5, 5));
        p.drawPolyline(QPolygonF({QPointF(5.5, 18.5), QPointF(21.5, 18.5), QPointF(21.5, 8.5)}));
        break;
    case RstIcon::cleaning:
        p.drawLine(QPointF(15, 3), QPointF(12.5, 11));
        p.drawPolygon(QPolygonF({QPointF(8, 11), QPointF(17, 11), QPointF(19, 21), QPointF(5, 21)}));
        p.drawLine(QPointF(10, 16), QPointF(9.5, 21));
        p.drawLine(QPointF(14, 16), QPointF(14.5, 21));
        break;
    case RstIcon::eventAvailable:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        p.drawPolyline(QPolygonF({QPointF(8.5, 14.5), QPointF(11, 17), QPointF(15.5, 12.5)}));
        break;
    case RstIcon::block:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        break;
    case RstIcon::backspace:
        p.drawPolygon(QPolygonF({QPointF(2.5, 12), QPointF(8, 5), QPointF(21.5, 5), QPointF(21.5, 19), QPointF(8, 19)}));
        p.drawLine(QPointF(11.5, 9), QPointF(17.5, 15));
        p.drawLine(QPointF(17.5, 9), QPointF(11.5, 15));
        break;
    case RstIcon::keyboard:
    case RstIcon::keyboardHide: {
        // The hiding variant sits 3 units higher: its body ends at y = 14 instead of 17, which
        // leaves room for the chevron from 18 to 21.
        const qreal top = icon == RstIcon::keyboard ? 6 : 3;
        p.drawRoundedRect(QRectF(2.5, top, 19, 11), 1.5, 1.5);
        for (qreal x : {6.0, 9.5, 13.0, 16.5}) p.drawPoint(QPointF(x + 0.5, top + 3.5));
        p.drawLine(QPointF(8, top + 7.5), QPointF(16, top + 7.5));
        if (icon == RstIcon::keyboardHide)
            p.drawPolyline(QPolygonF({QPointF(9, 18), QPointF(12, 21), QPointF(15, 18)}));
        break;
    }
    case RstIcon::lockClock:
        p.drawRoundedRect(QRectF(3, 10, 12, 10), 1.5, 1.5);
        p.drawArc(QRectF(5.5, 4, 7, 10), 0, 180 * 16);
        drawClock(p, QRectF(13, 11, 9, 9));
        break;
    case RstIcon::pointOfSale:
        p.drawRoundedRect(QRectF(5, 3, 14, 6), 1, 1);
        p.drawLine(QPointF(12, 9), QPointF(12, 12));
        p.drawRoundedRect(QRectF(3, 12, 18, 9), 1.5, 1.5);
        p.drawLine(QPointF(7, 16.5), QPointF(17, 16.5));
        break;
    case RstIcon::schedule:
        drawClock(p, QRectF(3, 3, 18, 18));
        break;
    case RstIcon::bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(6.5, 15);
        bell.lineTo(6.5, 10.5);
        // The arc starts at (6.5, 10.5), where the path already is, and runs clockwise over the
        // top to (17.5, 10.5), so it meets both sides without an extra joining line.
        bell.arcTo(QRectF(6.5, 4.5, 11, 12), 180, -180);
        bell.lineTo(17.5, 15);
        bell.lineTo(19, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawLine(QPointF(10, 20), QPointF(14, 20));
        // The two ringing marks mirror each other about x = 12: the left one covers 100 to 180
        // degrees, the right one 0 to 80.
        p.drawArc(QRectF(1.5, 4, 5, 8), 100 * 16, 80 * 16);
        p.drawArc(QRectF(17.5, 4, 5, 8), 0, 80 * 16);
        break;
    }
    case RstIcon::qrCode:
        // Three corners get a framed square with a solid 2-unit centre, inset by 2.5 so that it
        // sits in the middle of the 7-unit frame; the fourth corner is filled with loose squares
        // below.
        for (const QPointF corner : {QPointF(3, 3), QPointF(14, 3), QPointF(3, 14)}) {
            p.drawRect(QRectF(corner, QSizeF(7, 7)));
            p.fillRect(QRectF(corner + QPointF(2.5, 2.5), QSizeF(2, 2)), colour);
        }
        p.fillRect(QRectF(14, 14, 2.5, 2.5), colour);
        p.fillRect(QRectF(18.5, 14, 2.5, 2.5), colour);
        p.fillRect(QRectF(16.2, 16.5, 2.5, 2.5), colour);
        p.fillRect(QRectF(14, 18.5, 2.5, 2.5), colour);
        p.fillRect(QRectF(18.5, 18.5, 2.5, 2.5), colour);
        break;
    case RstIcon::print:
    case RstIcon::printDisabled:
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        p.drawRect(QRectF(7, 14, 10, 7));
        if (icon == RstIcon::printDisabled) p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case RstIcon::cloudOff:
        drawCloud(p);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case RstIcon::cloudSync:
        drawCloud(p);
        // The arc runs from 30 to 280 degrees and leaves the right side open. Its start, near
        // (14.6, 12), is where the arrowhead's corner is placed, so a change to the angle or the
        // rectangle has to move the arrowhead too.
        p.drawArc(QRectF(9, 10.5, 6, 6), 30 * 16, 250 * 16);
        p.drawPolyline(QPolygonF({QPointF(14.5, 9.5), QPointF(14.8, 12), QPointF(12.4, 12)}));
        break;
    case RstIcon::replay:
        // Sweeping 300 degrees from 100 leaves a gap between 40 and 100 degrees at the upper
        // right; the arrowhead points left from the arc's start, near (10.6, 5.1).
        p.drawArc(QRectF(4, 5, 16, 16), 100 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(12.5, 2), QPointF(10, 5), QPointF(12.5, 8)}));
        break;
    case RstIcon::sync:
        // Two arcs of 140 degrees, half a turn apart, leave two gaps of 40. The second arrowhead
        // is the first one turned by 180 degrees about (12, 12): (19, 7) becomes (5, 17).
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 140 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 140 * 16);
        p.drawPolyline(QPolygonF({QPointF(17, 3.5), QPointF(19, 7), QPointF(15.5, 8)}));
        p.drawPolyline(QPolygonF({QPointF(7, 20.5), QPointF(5, 17), QPointF(8.5, 16)}));
        break;
    case RstIcon::cancel:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
        break;
    case RstIcon::managerShield: {
        QPainterPath shield;
        shield.moveTo(12, 2.5);
        shield.lineTo(20, 5.5);
        shield.lineTo(20, 11);
        // The two curves mirror each other about x = 12 and meet in the tip at (12, 21.5), so a
        // control point moved on one side needs its counterpart moved as well.
        shield.cubicTo(20, 16, 16.5, 19.5, 12, 21.5);
        shield.cubicTo(7.5, 19.5, 4, 16, 4, 11);
        shield.lineTo(4, 5.5);
        shield.closeSubpath();
        p.drawPath(shield);
        p.drawEllipse(QRectF(9.5, 7.5, 5, 5));
        p.drawArc(QRectF(7.5, 13.5, 9, 7), 20 * 16, 140 * 16);
        break;
    }
    case RstIcon::wifiOff:
        // Each arc spans 35 to 145 degrees, centred on straight up, and their tops at y = 5, 9 and
        // 13 keep an even distance of 4.
        p.drawArc(QRectF(2, 5, 20, 20), 35 * 16, 110 * 16);
        p.drawArc(QRectF(5.5, 9, 13, 13), 35 * 16, 110 * 16);
        p.drawArc(QRectF(9, 13, 6, 6), 35 * 16, 110 * 16);
        // The brush is set just for the solid dot and cleared again, so shapes drawn later with
        // this painter stay outlines.
        p.setBrush(colour);
        p.drawEllipse(QRectF(11, 18, 2, 2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case RstIcon::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case RstIcon::more:
        // Each mark is a 3-unit square centred on its x and on y = 12, hence the offset of 1.5.
        for (const double x : {5.0, 12.0, 19.0}) p.fillRect(QRectF(x - 1.5, 10.5, 3, 3), colour);
        break;
    case RstIcon::devices:
        p.drawRoundedRect(QRectF(2.5, 5, 13, 10), 1.5, 1.5);
        p.drawLine(QPointF(6, 19), QPointF(12, 19));
        p.drawLine(QPointF(9, 15), QPointF(9, 19));
        p.drawRoundedRect(QRectF(17, 8, 5, 11), 1, 1);
        break;
    case RstIcon::cloudDone:
        drawCloud(p);
        p.drawPolyline(QPolygonF({QPointF(9, 14), QPointF(11.5, 16.5), QPointF(15.5, 12)}));
        break;
    case RstIcon::arrowBack:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(4, 12), QPointF(10, 18)}));
        break;
    case RstIcon::home:
        p.drawPolyline(QPolygonF({QPointF(3, 11.5), QPointF(12, 4), QPointF(21, 11.5)}));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}));
        break;
    case RstIcon::plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case RstIcon::bag:
        p.drawRoundedRect(QRectF(4.5, 8, 15, 12.5), 1.5, 1.5);
        p.drawArc(QRectF(8.5, 3.5, 7, 8), 0, 180 * 16);
        break;
    case RstIcon::delivery:
        p.drawEllipse(QRectF(3, 14, 5, 5));
        p.drawEllipse(QRectF(16, 14, 5, 5));
        // The body's lower edge joins the inner sides of the wheels: they span x = 3 to 8 and 16
        // to 21, and both have their centre at y = 16.5.
        p.drawPolyline(QPolygonF({QPointF(8, 16.5), QPointF(16, 16.5), QPointF(14, 9), QPointF(10, 9)}));
        p.drawRect(QRectF(3, 8, 6, 5));
        break;
    case RstIcon::percent:
        p.drawEllipse(QRectF(5, 5, 4.5, 4.5));
        p.drawEllipse(QRectF(14.5, 14.5, 4.5, 4.5));
        p.drawLine(QPointF(18, 5), QPointF(6, 19));
        break;
    case RstIcon::swap:
        // The lower arrow is the upper one turned by 180 degrees about the grid's centre, as (4,
        // 8) becomes (20, 16).
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
        p.drawLine(QPointF(5, 16), QPointF(20, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
        break;
    case RstIcon::logout:
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(4, 4), QPointF(4, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    case RstIcon::language:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    }
}

}  // namespace

QPixmap rstIconPixmap(RstIcon icon, const QColor &colour, int side) {
    // The colour goes two ways: to paintLineIcon, and by capture to paint(), which needs it for
    // the solid parts.
    return paintLineIcon(side, colour, [icon, colour](QPainter &p) { paint(p, icon, colour); });
}

QIcon rstIcon(RstIcon icon, const QColor &colour, int side) { return QIcon(rstIconPixmap(icon, colour, side)); }

}  // namespace kelu
