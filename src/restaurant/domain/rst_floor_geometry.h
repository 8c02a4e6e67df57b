// Where the floor map puts its table cards. Qt-free.
//
// An area is drawn at its stored positions (layout mode) when at least one of its tables has an x
// or a y further than 0.5 from 0; otherwise its cards stand in a grid. In layout mode the canvas
// is the larger of the layout's own "width" and "height" (from the area's layout JSON; text that
// is no JSON object gives none) and, over the tables, x + w + 40 and y + h + 40 (a missing width
// counts 90, a missing height 60). A card stands at (x, y), at least 96 x 84, turned by its
// rotation about its centre. The grid's cells are at most 190 wide, 14 apart, 1.15 times as wide
// as high, inside a margin of 16.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

struct RstFloorSpot {
    double x = 0;
    double y = 0;
    std::optional<double> w;
    std::optional<double> h;
    double rotation = 0;
};

struct RstFloorBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double rotation = 0;
};

struct RstCanvasSize {
    double width = 0;
    double height = 0;
};

namespace RstFloorGeometry {

inline constexpr double kMinCardWidth = 96;
inline constexpr double kMinCardHeight = 84;
inline constexpr double kDefaultWidth = 90;
inline constexpr double kDefaultHeight = 60;
inline constexpr double kCanvasPad = 40;
inline constexpr double kGridMaxCell = 190;
inline constexpr double kGridGap = 14;
inline constexpr double kGridAspect = 1.15;
inline constexpr double kGridMargin = 16;
inline constexpr double kMinZoom = 0.4;
inline constexpr double kMaxZoom = 3.0;
inline constexpr double kPanMargin = 80;

bool hasLayout(const std::vector<RstFloorSpot> &spots);
RstCanvasSize canvasSize(std::string_view layoutJson, const std::vector<RstFloorSpot> &spots);
RstFloorBox cardBox(const RstFloorSpot &spot);
// The grid's cards, in order, for a view `width` wide; `height` gets the grid's whole height.
std::vector<RstFloorBox> gridBoxes(double width, std::size_t count, double *height = nullptr);

}  // namespace RstFloorGeometry

}  // namespace kelu
