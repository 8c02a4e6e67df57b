// Where the floor map puts its cards: layout or grid, the canvas, the card sizes and the grid.
#include "restaurant/domain/rst_floor_geometry.h"

#include <gtest/gtest.h>

namespace kelu {

namespace G = RstFloorGeometry;

TEST(RstFloorGeometry, OneTableOffTheOriginTurnsTheWholeAreaToLayout) {
    struct Case {
        std::vector<RstFloorSpot> spots;
        bool layout;
    };
    for (const Case &c : {Case{{}, false},
                          Case{{{0, 0}, {0, 0}}, false},
                          Case{{{0.5, -0.5}}, false},
                          Case{{{0, 0}, {0.6, 0}}, true},
                          Case{{{0, -0.6}}, true}})
        EXPECT_EQ(G::hasLayout(c.spots), c.layout) << c.spots.size();
}

TEST(RstFloorGeometry, TheCanvasTakesTheLargerOfTheLayoutAndTheTables) {
    // A layout of 800 with a table at x 900, 120 wide: 900 + 120 + 40.
    const std::vector<RstFloorSpot> wide = {{900, 10, 120.0, 60.0}};
    EXPECT_DOUBLE_EQ(G::canvasSize(R"({"width": 800, "height": 600})", wide).width, 1060);
    EXPECT_DOUBLE_EQ(G::canvasSize(R"({"width": 800, "height": 600})", wide).height, 600);
    // A narrow table counts its own width on the canvas, but its card keeps the least size.
    const std::vector<RstFloorSpot> narrow = {{900, 700, 50.0, std::nullopt}};
    EXPECT_DOUBLE_EQ(G::canvasSize("{}", narrow).width, 990);
    EXPECT_DOUBLE_EQ(G::canvasSize("{}", narrow).height, 800);
    EXPECT_DOUBLE_EQ(G::cardBox(narrow[0]).w, 96);
    EXPECT_DOUBLE_EQ(G::cardBox(narrow[0]).h, 84);
    // Missing sizes count 90 x 60; a layout that is no JSON object gives the tables alone.
    const std::vector<RstFloorSpot> bare = {{10, 10}};
    for (const char *layout : {"", "not json", "[1, 2]", R"({"width": "wide"})"}) {
        EXPECT_DOUBLE_EQ(G::canvasSize(layout, bare).width, 140) << layout;
        EXPECT_DOUBLE_EQ(G::canvasSize(layout, bare).height, 110) << layout;
    }
    EXPECT_DOUBLE_EQ(G::cardBox({10, 10, 200.0, 150.0, 45}).rotation, 45);
    EXPECT_DOUBLE_EQ(G::cardBox({10, 10, 200.0, 150.0, 45}).w, 200);
}

TEST(RstFloorGeometry, TheGridFitsCellsOfAtMost190) {
    double height = 0;
    const std::vector<RstFloorBox> boxes = G::gridBoxes(1000, 20, &height);
    ASSERT_EQ(boxes.size(), 20u);
    EXPECT_LE(boxes[0].w, 190);
    EXPECT_NEAR(boxes[0].w / boxes[0].h, 1.15, 1e-9);
    EXPECT_DOUBLE_EQ(boxes[0].x, 16);
    EXPECT_DOUBLE_EQ(boxes[1].x - boxes[0].x - boxes[0].w, 14);
    // Five columns across 968 px: the sixth card starts the second row.
    EXPECT_DOUBLE_EQ(boxes[5].x, 16);
    EXPECT_DOUBLE_EQ(boxes[5].y, 16 + boxes[0].h + 14);
    EXPECT_DOUBLE_EQ(height, 32 + 4 * boxes[0].h + 3 * 14);
    // A very narrow view still gets one column.
    EXPECT_EQ(G::gridBoxes(50, 3)[2].x, 16);
}

}  // namespace kelu
