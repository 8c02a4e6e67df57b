#include "core/brand/brand.h"
#include "core/brand/brand_mark.h"
#include "core/brand/brand_mark_painter.h"
#include "core/brand/brand_word_arc.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace kelu {

namespace {

QImage paintMark(int side, BrandMarkStyle style) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBrandMark(painter, QSizeF(side, side), style);
    painter.end();
    return image;
}

bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && a.alpha() == 255;
}

bool amberish(QColor c) {
    return c.alpha() >= 100 && std::abs(c.red() - 0xE8) <= 30 && std::abs(c.green() - 0xA3) <= 30 &&
           std::abs(c.blue() - 0x3D) <= 30;
}

// The rows where the column at x is amber.
std::pair<int, int> amberRows(const QImage &image, int x) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (amberish(image.pixelColor(x, y))) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

TEST(BrandMarkPainterTest, NinetySixPixelMarkHasItsGeometry) {
    for (const auto style : {BrandMarkStyle::primary, BrandMarkStyle::inverted}) {
        SCOPED_TRACE(static_cast<int>(style));
        const QImage image = paintMark(96, style);
        const QColor tile = style == BrandMarkStyle::primary ? Brand::green : Brand::white;

        // Corner radius 26: the very corner is empty, the point on the rounded edge is filled.
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(94, 94).alpha(), 0);
        EXPECT_TRUE(near(image.pixelColor(10, 10), tile)) << "inside the corner arc";
        EXPECT_EQ(image.pixelColor(4, 4).alpha(), 0) << "outside the corner arc";
        EXPECT_TRUE(near(image.pixelColor(48, 2), tile));
        EXPECT_TRUE(near(image.pixelColor(2, 48), tile));
        EXPECT_TRUE(near(image.pixelColor(48, 20), tile));

        // Smile box 58 x 19 centred: x from 19 to 77; k = 58/56, stroke 6.21 px.
        const double k = 58.0 / 56.0;
        EXPECT_NEAR(6 * k, 6.21, 0.01);
        const double left = 19 + 4 * k; // the smile's left end in pixels
        const double right = 19 + 52 * k;
        const double endY = (96 - 18 * k) / 2 + 5 * k;
        EXPECT_TRUE(near(image.pixelColor(int(left), int(endY)), Brand::amber, 12));
        EXPECT_TRUE(near(image.pixelColor(int(right), int(endY)), Brand::amber, 12));
        // Round caps reach about 3.1 px beyond the ends; nothing further.
        EXPECT_TRUE(near(image.pixelColor(int(left - 5), int(endY)), tile));
        EXPECT_TRUE(near(image.pixelColor(int(right + 5), int(endY)), tile));

        // The middle of the stroke sags to y = box top + 12.5 k, 6.21 px thick.
        const auto [top, bottom] = amberRows(image, 48);
        const double middleY = (96 - 18 * k) / 2 + 12.5 * k;
        EXPECT_NEAR((top + bottom + 1) / 2.0, middleY, 1.0);
        EXPECT_NEAR(bottom - top + 1, 6 * k, 1.5);
    }
}

TEST(BrandMarkPainterTest, MarkUsesTheShorterSide) {
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBrandMark(painter, QSizeF(120, 60), BrandMarkStyle::primary);
    painter.end();
    // The smile is centred and sized by the 60 px side: 58/96 * 60 = 36.25 px wide.
    int first = -1, last = -1;
    for (int x = 0; x < 120; ++x) {
        if (amberRows(image, x).first >= 0) {
            if (first < 0) first = x;
            last = x;
        }
    }
    EXPECT_NEAR((first + last) / 2.0, 59.5, 1.0);
    EXPECT_NEAR(last - first + 1, 36.25 * 48 / 58 + 6 * 36.25 / 56, 3.0);
}

TEST(BrandMarkPainterTest, WidgetsHaveTheirSizesAndRepaintOnlyOnAStyleChange) {
    BrandMark mark(30, BrandMarkVariant::smile, BrandMarkStyle::inverted);
    EXPECT_EQ(mark.size(), QSize(30, 30));
    EXPECT_EQ(mark.markStyle(), BrandMarkStyle::inverted);
    const QImage white = mark.grab().toImage();
    EXPECT_TRUE(near(white.pixelColor(15, 4), Brand::white));
    mark.setMarkStyle(BrandMarkStyle::primary);
    EXPECT_TRUE(near(mark.grab().toImage().pixelColor(15, 4), Brand::green));

    BrandWordArc arc(56);
    EXPECT_EQ(arc.width(), 56);
    EXPECT_GE(arc.height(), 5);
    const QImage arch = arc.grab().toImage();
    // Amber at the middle top, and the ends lower than the middle.
    const auto middle = amberRows(arch, 28);
    const auto end = amberRows(arch, 4);
    ASSERT_GE(middle.first, 0);
    ASSERT_GE(end.first, 0);
    EXPECT_LT(middle.first, end.first);
}

}  // namespace kelu
