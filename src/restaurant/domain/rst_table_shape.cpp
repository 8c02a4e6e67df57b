/*
 * Maps table shapes to wire text and back; matching is case-sensitive, so "round" gives a
 * rectangle.
 */
#include "restaurant/domain/rst_table_shape.h"

namespace kelu {

RstTableShape rstTableShapeOf(std::string_view text) { return text == "ROUND" ? RstTableShape::round : RstTableShape::rect; }

std::string_view rstTableShapeText(RstTableShape shape) { return shape == RstTableShape::round ? "ROUND" : "RECT"; }

}  // namespace kelu
