// The canvas of the painted line icons: a transparent pixmap of `side` pixels (drawn at twice the
// resolution), on a 24-unit grid, with the round 2-unit pen in `colour` and no fill.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace kelu {

QPixmap paintLineIcon(int side, const QColor &colour, const std::function<void(QPainter &)> &draw);

}  // namespace kelu
