/*
 * Pins the exact bytes that the EscPos builder emits for printer commands and raster images. Calls
 * chain on one builder, each adding to the bytes gathered so far, and bytes() gives the result to
 * compare. For images, the bands() helper walks the output from header to header, so that the
 * raster tests can check how rows are split and that the pixel data survives.
 */
#include "domain/printing/esc_pos.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelu {
namespace {

using B = EscPosBytes;

TEST(EscPosTest, SimpleCommands) {
    EXPECT_EQ(EscPos().init().bytes(), (B{0x1B, 0x40}));
    EXPECT_EQ(EscPos().feed(0).feed(-2).bytes(), B{});
    EXPECT_EQ(EscPos().feed(3).bytes(), (B{0x1B, 0x64, 0x03}));
    // The count travels in one byte, so 300 goes out as 300 - 256 = 44.
    EXPECT_EQ(EscPos().feed(300).bytes(), (B{0x1B, 0x64, 44}));
    EXPECT_EQ(EscPos().cut().bytes(), (B{0x1D, 0x56, 0x01}));
    EXPECT_EQ(EscPos().raw({0x1B, 0x74, 22, 0x1B, 0x61, 1, 0x1D, 0x21, 0x11, 0x1B, 0x45, 1, 0x0A}).bytes(),
              (B{0x1B, 0x74, 0x16, 0x1B, 0x61, 0x01, 0x1D, 0x21, 0x11, 0x1B, 0x45, 0x01, 0x0A}));
    EXPECT_EQ(EscPos().raw({0x1B, 256 + 7}).bytes(), (B{0x1B, 0x07}));
}

TEST(EscPosTest, BytesTakenEarlierDoNotChange) {
    EscPos p;
    p.init();
    const B before = p.bytes();
    p.cut();
    EXPECT_EQ(before, (B{0x1B, 0x40}));
    EXPECT_EQ(p.bytes(), (B{0x1B, 0x40, 0x1D, 0x56, 0x01}));
}

// The header of every band and where its data starts.
struct Band {
    std::size_t offset;
    int rowBytes;
    int rows;
};

std::vector<Band> bands(const B &bytes) {
    std::vector<Band> out;
    std::size_t i = 0;
    while (i + 8 <= bytes.size()) {
        EXPECT_EQ(bytes[i], 0x1D);
        EXPECT_EQ(bytes[i + 1], 0x76);
        EXPECT_EQ(bytes[i + 2], 0x30);
        EXPECT_EQ(bytes[i + 3], 0x00);
        // Both sizes are stored low byte first: 0x48, 0x00 reads as 72 bytes per row.
        Band b{i + 8, bytes[i + 4] | (bytes[i + 5] << 8), bytes[i + 6] | (bytes[i + 7] << 8)};
        out.push_back(b);
        i = b.offset + static_cast<std::size_t>(b.rowBytes * b.rows);
    }
    // Fails on stray bytes after the last band, or when a header announces more data than follows
    // it.
    EXPECT_EQ(i, bytes.size());
    return out;
}

TEST(EscPosTest, RasterSplitsIntoBandsOf128Rows) {
    B data(72 * 300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
    // 576 dots are 72 bytes per row, and 300 rows split into 128 + 128 + 44 (0x2C). A full band
    // holds 128 * 72 = 9216 data bytes behind its 8-byte header.
    const B out = EscPos().rasterBitmap(data, 576, 300).bytes();
    ASSERT_EQ(out.size(), 3 * 8 + data.size());
    EXPECT_EQ(B(out.begin(), out.begin() + 8), (B{0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x80, 0x00}));
    EXPECT_EQ(B(out.begin() + 8 + 9216, out.begin() + 16 + 9216), (B{0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x80, 0x00}));
    EXPECT_EQ(B(out.begin() + 16 + 18432, out.begin() + 24 + 18432), (B{0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x2C, 0x00}));
    // The data goes through unchanged, band after band.
    B joined;
    for (const Band &b : bands(out))
        joined.insert(joined.end(), out.begin() + static_cast<std::ptrdiff_t>(b.offset),
                      out.begin() + static_cast<std::ptrdiff_t>(b.offset + static_cast<std::size_t>(b.rowBytes * b.rows)));
    EXPECT_EQ(joined, data);
}

TEST(EscPosTest, RasterBandEdges) {
    B data(72 * 129);
    // The data holds one row more than is asked for; that surplus must not reach the output.
    auto b128 = bands(EscPos().rasterBitmap(data, 576, 128).bytes());
    ASSERT_EQ(b128.size(), 1u);
    EXPECT_EQ(b128[0].rows, 128);
    auto b129 = bands(EscPos().rasterBitmap(data, 576, 129).bytes());
    ASSERT_EQ(b129.size(), 2u);
    EXPECT_EQ(b129[1].rows, 1);
    // 380 dots need 47.5 bytes, rounded up to 48 (0x30) per row.
    const B narrow = EscPos().rasterBitmap(B(48 * 2), 380, 2).bytes();
    EXPECT_EQ(narrow[4], 0x30);
    EXPECT_EQ(narrow[5], 0x00);
    EXPECT_TRUE(EscPos().rasterBitmap(B{}, 576, 0).bytes().empty());
}

TEST(EscPosTest, ShortRasterDataIsRejected) {
    EscPos p;
    p.init();
    // One byte short: the call must throw before it appends anything, leaving just the init bytes.
    EXPECT_THROW(p.rasterBitmap(B(72 * 10 - 1), 576, 10), std::invalid_argument);
    EXPECT_EQ(p.bytes(), (B{0x1B, 0x40}));
}

}  // namespace
}  // namespace kelu
