/*
 * Maps the 24-unit grid onto a pixmap of the asked size, then lets the caller's function draw on
 * it.
 */
#include "presentation/kit/line_icon_canvas.h"

namespace kelu {

QPixmap paintLineIcon(int side, const QColor &colour, const std::function<void(QPainter &)> &draw) {
    constexpr qreal kRatio = 2.0;
    QPixmap pixmap(int(side * kRatio), int(side * kRatio));
    pixmap.setDevicePixelRatio(kRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For side 20 the pixmap has 40 device pixels a side but 20 logical ones, so 24 units scale by
    // 20/24 to fill it.
    p.scale(side / 24.0, side / 24.0);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    p.end();
    return pixmap;
}

}  // namespace kelu
