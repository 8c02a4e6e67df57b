/*
 * Computes card and canvas rectangles from table spots, with no state kept between calls.
 * hasLayout tells which mode applies: canvasSize and cardBox serve stored positions, gridBoxes
 * ignores the spots and needs only a count and a view width.
 */
#include "restaurant/domain/rst_floor_geometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace RstFloorGeometry {

// An empty list gives false, which means the grid. The absolute value lets negative positions
// count as placed.
bool hasLayout(const std::vector<RstFloorSpot> &spots) {
    return std::any_of(spots.begin(), spots.end(),
                       [](const RstFloorSpot &s) { return std::abs(s.x) > 0.5 || std::abs(s.y) > 0.5; });
}

namespace {

// A number stored as text counts as 0 here, so the tables alone then set that side.
double layoutNumber(const nlohmann::json &layout, const char *key) {
    const auto found = layout.find(key);
    return found != layout.end() && found->is_number() ? found->get<double>() : 0.0;
}

}  // namespace

RstCanvasSize canvasSize(std::string_view layoutJson, const std::vector<RstFloorSpot> &spots) {
    const std::string_view text = layoutJson.empty() ? std::string_view("{}") : layoutJson;
    // Parsing without exceptions turns bad text into a discarded value, which fails is_object and
    // leaves the size at 0 x 0 until the tables enlarge it. A table at x 500 without a width needs
    // 500 + 90 + 40 = 630.
    const nlohmann::json layout = nlohmann::json::parse(text, nullptr, false);
    RstCanvasSize out;
    if (layout.is_object()) {
        out.width = layoutNumber(layout, "width");
        out.height = layoutNumber(layout, "height");
    }
    for (const RstFloorSpot &s : spots) {
        out.width = std::max(out.width, s.x + s.w.value_or(kDefaultWidth) + kCanvasPad);
        out.height = std::max(out.height, s.y + s.h.value_or(kDefaultHeight) + kCanvasPad);
    }
    return out;
}

// The minimum applies after the default, so a missing width ends as 96, not 90.
RstFloorBox cardBox(const RstFloorSpot &spot) {
    return RstFloorBox{spot.x, spot.y, std::max(spot.w.value_or(kDefaultWidth), kMinCardWidth),
                       std::max(spot.h.value_or(kDefaultHeight), kMinCardHeight), spot.rotation};
}

std::vector<RstFloorBox> gridBoxes(double width, std::size_t count, double *height) {
    const double inner = std::max(width - 2 * kGridMargin, kMinCardWidth);
    // Rounding the column count up keeps cells within 190: a width of 800 leaves inner 768, 782 /
    // 204 rounds up to 4 columns, and each cell is (768 - 42) / 4 = 181.5 wide.
    const int columns = std::max(1, static_cast<int>(std::ceil((inner + kGridGap) / (kGridMaxCell + kGridGap))));
    const double cellW = (inner - (columns - 1) * kGridGap) / columns;
    const double cellH = cellW / kGridAspect;
    std::vector<RstFloorBox> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto row = static_cast<double>(i / static_cast<std::size_t>(columns));
        const auto column = static_cast<double>(i % static_cast<std::size_t>(columns));
        out.push_back(RstFloorBox{kGridMargin + column * (cellW + kGridGap), kGridMargin + row * (cellH + kGridGap),
                                  cellW, cellH, 0});
    }
    if (height) {
        // Integer division rounded up: 5 cards in 4 columns make (5 + 3) / 4 = 2 rows.
        const std::size_t rows = (count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
        *height = 2 * kGridMargin + static_cast<double>(rows) * cellH +
                  static_cast<double>(rows > 0 ? rows - 1 : 0) * kGridGap;
    }
    return out;
}

}  // namespace RstFloorGeometry

}  // namespace kelu
