// Turns SVG path data (move, line, horizontal, vertical, cubic, smooth cubic, quadratic, smooth
// quadratic and close commands, absolute and relative) into a QPainterPath. Elliptic arcs are
// not understood. Malformed data throws std::invalid_argument.
#pragma once

#include <QPainterPath>
#include <QString>

namespace kelu {

QPainterPath parseSvgPath(const QString &data);

}  // namespace kelu
