#include "core/brand/brand.h"
#include "core/brand/svg_path_parser.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelu {

namespace {

using E = QPainterPath::ElementType;

struct Element {
    E type;
    double x;
    double y;
};

std::vector<Element> elements(const QPainterPath &path) {
    std::vector<Element> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

void expectElements(const QString &data, const std::vector<Element> &expected) {
    SCOPED_TRACE(data.toStdString());
    const auto actual = elements(parseSvgPath(data));
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    }
}

constexpr E Move = E::MoveToElement;
constexpr E Line = E::LineToElement;
constexpr E Curve = E::CurveToElement;
constexpr E Data = E::CurveToDataElement;

} // namespace

TEST(SvgPathParserTest, CommandsBuildTheExpectedElements) {
    // The smile: one move and one cubic curve ending at (52, 5).
    expectElements("M4 5 C 18 15, 38 15, 52 5",
                   {{Move, 4, 5}, {Curve, 18, 15}, {Data, 38, 15}, {Data, 52, 5}});
    // Numbers after "M" repeat as lines; "Z" closes back to the start.
    expectElements("M0 0 10 0 10 10 Z",
                   {{Move, 0, 0}, {Line, 10, 0}, {Line, 10, 10}, {Line, 0, 0}});
    // Relative commands add to the point where the command starts.
    expectElements("m1 1 l2 0 l0 2", {{Move, 1, 1}, {Line, 3, 1}, {Line, 3, 3}});
    expectElements("m1 1 2 0 0 2", {{Move, 1, 1}, {Line, 3, 1}, {Line, 3, 3}});
    // Horizontal and vertical lines keep the other coordinate.
    expectElements("M0 0 h5 v5 H0 Z",
                   {{Move, 0, 0}, {Line, 5, 0}, {Line, 5, 5}, {Line, 0, 5}, {Line, 0, 0}});
    expectElements("M1 2 c1 1 2 1 3 0",
                   {{Move, 1, 2}, {Curve, 2, 3}, {Data, 3, 3}, {Data, 4, 2}});
    // Blanks, commas and signs separate numbers; ".5", "5." and exponents read.
    expectElements("M1-2L.5.5 5.,1e1", {{Move, 1, -2}, {Line, 0.5, 0.5}, {Line, 5, 10}});
}

TEST(SvgPathParserTest, SmoothCurvesReflectOnlyAfterTheirOwnKind) {
    // S reflects the previous cubic's second control point (2, 1) about (3, 0).
    expectElements("M0 0 C 1 1 2 1 3 0 S 5 -1 6 0",
                   {{Move, 0, 0}, {Curve, 1, 1}, {Data, 2, 1}, {Data, 3, 0},
                    {Curve, 4, -1}, {Data, 5, -1}, {Data, 6, 0}});
    // S after a line uses the current point as its first control point.
    expectElements("M0 0 L 3 0 S 5 -1 6 0",
                   {{Move, 0, 0}, {Line, 3, 0}, {Curve, 3, 0}, {Data, 5, -1}, {Data, 6, 0}});

    // Quadratic curves are stored as cubics: control points p0 + 2/3 (q - p0), p1 + 2/3 (q - p1).
    // T reflects (1, 1) about (2, 0) into (3, -1).
    expectElements("M0 0 Q 1 1 2 0 T 4 0",
                   {{Move, 0, 0}, {Curve, 2.0 / 3, 2.0 / 3}, {Data, 4.0 / 3, 2.0 / 3}, {Data, 2, 0},
                    {Curve, 2 + 2.0 / 3, -2.0 / 3}, {Data, 4 - 2.0 / 3, -2.0 / 3}, {Data, 4, 0}});
    // With a line in between, T's control point is the current point (a straight curve).
    expectElements("M0 0 Q 1 1 2 0 L 3 0 T 6 0",
                   {{Move, 0, 0}, {Curve, 2.0 / 3, 2.0 / 3}, {Data, 4.0 / 3, 2.0 / 3}, {Data, 2, 0},
                    {Line, 3, 0}, {Curve, 3, 0}, {Data, 4, 0}, {Data, 6, 0}});
}

TEST(SvgPathParserTest, NumbersWithoutACommandOrAfterACloseEndThePath) {
    EXPECT_TRUE(parseSvgPath("5 5").isEmpty());
    EXPECT_TRUE(parseSvgPath("").isEmpty());
    expectElements("M0 0 L1 0 Z 5 5", {{Move, 0, 0}, {Line, 1, 0}, {Line, 0, 0}});
}

TEST(SvgPathParserTest, MalformedDataFails) {
    for (const char *data : {"M0", "M0 0 L1", "M0 0 C 1 1 2 2", "M0 0 L Z", "M0 0 L 1 M 2 2"}) {
        SCOPED_TRACE(data);
        EXPECT_THROW(parseSvgPath(data), std::invalid_argument);
    }
    // Arcs are not understood: "A" is dropped and its numbers repeat the line before it, which
    // leaves one number over here.
    EXPECT_THROW(parseSvgPath("M0 0 L 1 1 A 1 1 0 0 1 5 5"), std::invalid_argument);
}

TEST(SvgPathParserTest, BrandPathsAreParsedOnceAndKeepTheirShape) {
    EXPECT_EQ(&Brand::smilePath(), &Brand::smilePath());
    const QRectF smile = Brand::smilePath().controlPointRect();
    EXPECT_EQ(smile, QRectF(4, 5, 48, 10));
    // The smile sags downward: its middle lies below its ends.
    EXPECT_GT(Brand::smilePath().pointAtPercent(0.5).y(), 5);
    // The word arc arches upward.
    EXPECT_LT(Brand::wordArcPath().pointAtPercent(0.5).y(), 9);
    EXPECT_EQ(Brand::wordArcPath().currentPosition(), QPointF(127, 9));
}

}  // namespace kelu
