// The page arithmetic of a render job: the height script's message, the width the document is
// laid out at and the printed page height.
#include "lintel/page_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace kelu {

namespace {

using lintel::isPrintableWidth;
using lintel::layoutWidthPx;
using lintel::pageHeightInches;
using lintel::parseHeightMessage;

TEST(PageMetrics, HeightMessageReadsLikeACInteger) {
    struct Case {
        std::u16string message;
        std::optional<int32_t> height;
    };
    const Case cases[] = {
        {u"H:1000", 1000},
        {u"H:0", 0},
        {u"H:-25", -25},
        {u"H:+7", 7},
        {u"H:  42px", 42},
        {u"H:12.9", 12},
        {u"H:abc", 0},
        {u"H:", 0},
        {u"H:99999999999999", std::numeric_limits<int32_t>::max()},
        {u"H:-99999999999999", std::numeric_limits<int32_t>::min()},
        // Anything that does not begin with "H:" is no height at all.
        {u"h:1000", std::nullopt},
        {u"H", std::nullopt},
        {u"", std::nullopt},
        {u" H:10", std::nullopt},
        {u"W:10", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(parseHeightMessage(c.message), c.height)
            << std::string(c.message.begin(), c.message.end());
    }
}

TEST(PageMetrics, LayoutWidthFollowsThePaperAndFallsBackForImpossibleWidths) {
    // A paper of whole points is laid out at exactly its CSS width; other papers at the whole
    // pixels of the whole points the page is printed at: 80 mm (227 pt) at 302 px, 58 mm
    // (164 pt) at 218 px.
    EXPECT_EQ(layoutWidthPx(3.0), 288);
    EXPECT_EQ(layoutWidthPx(80.0 / 25.4), 302);
    EXPECT_EQ(layoutWidthPx(58.0 / 25.4), 218);
    for (double width : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 5000.0}) {
        EXPECT_FALSE(isPrintableWidth(width)) << width;
        EXPECT_EQ(layoutWidthPx(width), 16) << width;
    }
    // Paper narrower than the smallest view keeps its own page width but a 16 px view.
    EXPECT_TRUE(isPrintableWidth(0.1));
    EXPECT_EQ(layoutWidthPx(0.1), 16);
    EXPECT_EQ(layoutWidthPx(0.15), 16);
    EXPECT_EQ(layoutWidthPx(0.2), 18);
    EXPECT_NEAR(pageHeightInches(1000, 0.1), 1000.0 / 96 + 0.02, 1e-9);
}

TEST(PageMetrics, PageHeightIsTheMeasuredHeightOrTheFallbackWithSomeToSpare) {
    // 3 in is 288 px across both in layout and in print: no scale comes in.
    EXPECT_NEAR(pageHeightInches(1000, 3.0), 1000.0 / 96 + 0.02, 1e-9);
    for (int32_t noHeight : {0, -5, std::numeric_limits<int32_t>::min()})
        EXPECT_NEAR(pageHeightInches(noHeight, 3.0), 4000.0 / 96 + 0.02, 1e-9) << noHeight;
    // Where the printed page is a little wider than the layout, the document is scaled up by as
    // much and the page grows with it, so the document still fits on its one page.
    const double width = 80.0 / 25.4;
    const double scale = std::round(width * 72) * 96 / 72 / layoutWidthPx(width);
    EXPECT_GT(scale, 1.0);
    EXPECT_NEAR(pageHeightInches(1000, width), 1000.0 * scale / 96 + 0.02, 1e-9);
}

}  // namespace

}  // namespace kelu
