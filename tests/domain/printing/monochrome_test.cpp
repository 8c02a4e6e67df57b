/*
 * Turns small hand-built RGBA buffers into one-bit rows and compares the packed bytes, where a set
 * bit is a black dot. The darkness setting reaches the converter only as a number, through
 * printDarknessThreshold. The last test covers the darkness names and the current darkness, which
 * is shared state, so it puts the value back to normal before it ends.
 */
#include "domain/printing/monochrome.h"
#include "domain/printing/print_darkness.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

using B = std::vector<std::uint8_t>;

// Lays the pixels end to end with no padding, so the stride of a single row is four times its
// width.
B pixels(std::initializer_list<std::array<std::uint8_t, 4>> px) {
    B out;
    for (const auto &p : px) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(MonochromeTest, ThresholdsOfEachDarkness) {
    // A dot is black when its brightness is below the threshold. Grey 150 stays white at light and
    // turns black at normal and dark, which pins the light threshold at or below 150 and the other
    // two above it.
    const B grey = pixels({{150, 150, 150, 255}});
    struct Case {
        PrintDarkness darkness;
        std::uint8_t expected;
    };
    for (const Case &c : {Case{PrintDarkness::light, 0x00}, Case{PrintDarkness::normal, 0x80},
                          Case{PrintDarkness::dark, 0x80}})
        EXPECT_EQ(rgbaToMonochrome(grey.data(), 1, 1, 4, printDarknessThreshold(c.darkness)), B{c.expected});
    for (int threshold : {128, 170, 200}) {
        EXPECT_EQ(rgbaToMonochrome(pixels({{0, 0, 0, 255}}).data(), 1, 1, 4, threshold), B{0x80});
        EXPECT_EQ(rgbaToMonochrome(pixels({{255, 255, 255, 255}}).data(), 1, 1, 4, threshold), B{0x00});
        // Black with alpha 0 must come out white: a transparent pixel is bare paper, whatever its
        // colour bytes say.
        EXPECT_EQ(rgbaToMonochrome(pixels({{0, 0, 0, 0}}).data(), 1, 1, 4, threshold), B{0x00});
    }
}

TEST(MonochromeTest, PacksRowsMostSignificantBitFirst) {
    // Two rows of 10 dots: row 0 black at x = 0, 7, 8, 9; row 1 black at x = 1.
    const std::array<std::uint8_t, 4> k{0, 0, 0, 255}, w{255, 255, 255, 255};
    B rgba;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool black = y == 0 ? (x == 0 || x >= 7) : x == 1;
            const auto &p = black ? k : w;
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
        rgba.insert(rgba.end(), 8, 0xAB);  // row padding beyond the pixels is never read
    }
    // The stride is 48: 10 pixels of 4 bytes plus 8 of padding. Row 0 sets bits 0 and 7 (0x81),
    // then x = 8 and 9 (0xC0); row 1 starts on a fresh byte with x = 1 (0x40).
    EXPECT_EQ(rgbaToMonochrome(rgba.data(), 10, 2, 48, 170), (B{0x81, 0xC0, 0x40, 0x00}));
    EXPECT_TRUE(rgbaToMonochrome(rgba.data(), 0, 2, 48, 170).empty());
}

// Threshold 50 lies between the two brightnesses, 76 and 28, so swapping the channels flips the
// dot.
TEST(MonochromeTest, ReadsEitherByteOrder) {
    // The same bytes: red in R, G, B, A order; blue in B, G, R, A order, which weighs less.
    const B px = pixels({{255, 0, 0, 255}});
    EXPECT_EQ(rgbaToMonochrome(px.data(), 1, 1, 4, 50, PixelOrder::Rgba), B{0x00});  // (77 * 255) >> 8 = 76
    EXPECT_EQ(rgbaToMonochrome(px.data(), 1, 1, 4, 50, PixelOrder::Bgra), B{0x80});  // (29 * 255) >> 8 = 28
}

TEST(MonochromeTest, OneDotAmongWhiteRuns) {
    // 19 dots a row, white but for one: at the edges of the eight-dot runs and in the short tail.
    const std::array<std::uint8_t, 4> k{0, 0, 0, 255}, w{255, 255, 255, 255};
    for (int dot : {0, 7, 8, 15, 16, 18}) {
        B row;
        for (int x = 0; x < 19; ++x) {
            const auto &p = x == dot ? k : w;
            row.insert(row.end(), p.begin(), p.end());
        }
        B expected(3, 0);
        // Dot 18 falls in byte 18 / 8 = 2 at bit 18 % 8 = 2, giving 0x20; the other two bytes must
        // stay 0.
        expected[std::size_t(dot / 8)] = std::uint8_t(0x80u >> (dot % 8));
        EXPECT_EQ(rgbaToMonochrome(row.data(), 19, 1, row.size(), 170), expected) << "dot " << dot;
    }
}

TEST(PrintDarknessTest, NamesAndCurrent) {
    EXPECT_EQ(printDarknessFromName("dark"), PrintDarkness::dark);
    EXPECT_EQ(printDarknessFromName("light"), PrintDarkness::light);
    // Names match by exact case, and an unknown, empty or absent name gives normal.
    for (const std::optional<std::string> &n : {std::optional<std::string>("Dark"), std::optional<std::string>(""),
                                                 std::optional<std::string>()})
        EXPECT_EQ(printDarknessFromName(n), PrintDarkness::normal);
    EXPECT_EQ(currentPrintDarkness(), PrintDarkness::normal);
    setCurrentPrintDarkness(PrintDarkness::dark);
    EXPECT_EQ(currentPrintDarkness(), PrintDarkness::dark);
    setCurrentPrintDarkness(PrintDarkness::normal);
    EXPECT_EQ(printDarknessName(PrintDarkness::light), "light");
}

}  // namespace
}  // namespace kelu
