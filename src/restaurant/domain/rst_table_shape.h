// How a table is drawn on its area's layout ("shape"): a rectangle, or round. A text this program
// does not know is drawn as a rectangle.
#pragma once

#include <string_view>

namespace kelu {

enum class RstTableShape { rect, round };

// The shape of its wire text ("ROUND"), exactly; a rectangle for any other text.
RstTableShape rstTableShapeOf(std::string_view text);
// A shape's wire text ("RECT", "ROUND").
std::string_view rstTableShapeText(RstTableShape shape);

}  // namespace kelu
