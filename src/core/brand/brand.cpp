/*
 * Each function holds its stroke in a local static and returns a reference, so all callers share
 * one path object.
 */
#include "core/brand/brand.h"

#include "core/brand/svg_path_parser.h"

namespace kelu {

namespace Brand {

const QPainterPath &smilePath() {
    static const QPainterPath path = parseSvgPath(QStringLiteral("M4 5 C 18 15, 38 15, 52 5"));
    return path;
}

const QPainterPath &wordArcPath() {
    static const QPainterPath path = parseSvgPath(QStringLiteral("M5 9 C 40 2, 92 2, 127 9"));
    return path;
}

} // namespace Brand

}  // namespace kelu
