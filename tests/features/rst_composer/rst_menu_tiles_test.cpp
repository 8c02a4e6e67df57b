// Which menu tiles show a picture: only an address that, made safe, begins with "http"; anything
// else gives a tile of text alone.
#include "features/rst_composer/rst_menu_grid.h"
#include "features/rst_composer/rst_menu_model.h"

#include <gtest/gtest.h>

namespace kelu {

TEST(RstMenuTiles, OnlyAnHttpAddressGivesATilePicture) {
    struct Case {
        std::optional<QString> thumbnail;
        // A null and an empty QString compare equal, so an expected QString() accepts either as
        // "no picture".
        QString shown;
    };
    // The last row expects the http address back as https, while the capital HTTPS row expects no
    // picture: the scheme's case counts.
    const std::vector<Case> cases = {
        {std::nullopt, QString()},
        {QString(), QString()},
        {QStringLiteral("/media/hummus.png"), QString()},
        {QStringLiteral("ftp://cdn.example.com/hummus.png"), QString()},
        {QStringLiteral("HTTPS://cdn.example.com/hummus.png"), QString()},
        {QStringLiteral("https://cdn.example.com/hummus.png"), QStringLiteral("https://cdn.example.com/hummus.png")},
        {QStringLiteral("http://cdn.example.com/hummus.png"), QStringLiteral("https://cdn.example.com/hummus.png")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RstMenuModel::tileImageUrl(c.thumbnail), c.shown) << c.thumbnail.value_or(QStringLiteral("none")).toStdString();
}

TEST(RstMenuTiles, TilesStayAtMost200WideWithTheirRatio) {
    for (const int width : {120, 420, 700, 1000, 2400}) {
        const QSize tile = RstMenuGrid::tileFor(width);
        EXPECT_LE(tile.width(), RstMenuGrid::kMaxTileWidth) << width;
        // A tile wider than the row would divide to 0 columns; one column is the least.
        const int columns = std::max(1, width / (tile.width() + RstMenuGrid::kSpacing));
        // Whole division already keeps the columns within the width, each counted with its
        // spacing, so this can fail only where one column was forced.
        EXPECT_LE(columns * (tile.width() + RstMenuGrid::kSpacing), std::max(width, RstMenuGrid::kMaxTileWidth / 2)) << width;
        // QSize holds whole pixels, so rounding shifts the ratio slightly, hence the tolerance.
        EXPECT_NEAR(double(tile.width()) / tile.height(), RstMenuGrid::kAspect, 0.01) << width;
    }
}

}  // namespace kelu
