#include "data/services/printing/escpos_renderer.h"
#include "data/services/printing/image_to_monochrome.h"
#include "data/services/printing/print_layout.h"
#include "domain/printing/print_darkness.h"
#include "domain/printing/printout_too_long.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/symbol_reader.h"

#include <QDir>
#include <malloc.h>
#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelu {
namespace {

using B = EscPosBytes;
using kelu::testing::inkRows;
using kelu::testing::viewEscPos;

PrintDefinition def(const std::string &blocks, const std::string &extra = "", std::optional<std::string> lang = {}) {
    return PrintDefinition::fromJsonString("{" + extra + "\"blocks\":" + blocks + "}", std::move(lang));
}

B render(const PrintDefinition &d, bool rtl, const PrintJson &vars = PrintJson::object(), const QImage *logo = nullptr) {
    return QCoro::waitFor(EscPosRenderer().render(d, rtl, vars, logo));
}

QImage picture(const PrintDefinition &d, bool rtl, const PrintJson &vars = PrintJson::object(),
               const QImage *logo = nullptr) {
    return QCoro::waitFor(EscPosRenderer().renderImage(d, logo, rtl, vars));
}

// Leftmost and one past the rightmost column holding ink within rows [y0, y1).
std::pair<int, int> inkColumns(const QImage &image, int y0 = 0, int y1 = -1) {
    if (y1 < 0) y1 = image.height();
    int first = -1, last = -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = y0; y < y1; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 128) {
                if (first < 0 || x < first) first = x;
                if (x + 1 > last) last = x + 1;
            }
    }
    return {first, last};
}

TEST(EscPosRendererTest, EmptyDefinitionIsOneWhiteBand) {
    const auto d = PrintDefinition::fromJsonString("{}", std::nullopt);
    const QImage img = picture(d, true);
    EXPECT_EQ(img.width(), 576);
    EXPECT_EQ(img.height(), 44);
    EXPECT_EQ(inkRows(img).first, -1);
    B expected = {0x1B, 0x40, 0x1D, 0x76, 0x30, 0x00, 72, 0, 44, 0};
    expected.insert(expected.end(), 72 * 44, 0x00);
    expected.insert(expected.end(), {0x1B, 0x64, 0x03});
    EXPECT_EQ(render(d, true), expected);
}

TEST(EscPosRendererTest, PageGeometry) {
    const PrintJson none = PrintJson::object();
    auto ctx = PrintLayout::compose(def("[]"), true, none, nullptr).context();
    EXPECT_DOUBLE_EQ(ctx.left, 21.6);
    EXPECT_DOUBLE_EQ(ctx.contentWidth, 532.8);
    EXPECT_DOUBLE_EQ(ctx.charWidth, 12);
    EXPECT_DOUBLE_EQ(ctx.fontSize, 24);
    EXPECT_EQ(ctx.family, "IBM Plex Sans Arabic");
    const auto small = PrintLayout::compose(def("[]", R"("paper":{"size":"58mm"},"font":"tajawal",)"), false, none, nullptr);
    EXPECT_EQ(small.width(), 384);
    EXPECT_NEAR(small.context().left, 19.86, 0.01);
    EXPECT_NEAR(small.context().contentWidth, 344.3, 0.1);
    EXPECT_EQ(small.context().family, "Tajawal");
    EXPECT_EQ(picture(def("[]", R"("paper":{"size":"58mm"},)"), false).width(), 384);
}

TEST(EscPosRendererTest, SpacersDividersAndLogos) {
    const PrintJson none = PrintJson::object();
    auto heightOf = [&](const std::string &blocks, const QImage *logo = nullptr) {
        return PrintLayout::compose(def(blocks), true, none, logo).contentHeight() - 43.2;
    };
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"spacer","lines":2}])"), 72);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"spacer","lines":0}])"), 0);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"spacer"}])"), 36);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"divider"}])"), 14.4);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"divider","char":"line","thickness":20}])"), 16);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"logo"}])"), 0);
    // Text strips: lines of 1.2 font sizes plus a quarter font size; an empty header line still
    // takes its line, an empty title none; a text keeps at most four lines.
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"store_header","lines":["{{nothing}}"]}])"), 28.8 + 6);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"store_header","lines":["a"],"size":"tall"}])"), 2 * 28.8 + 6);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"doc_title","text":"{{nothing}}"}])"), 0);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"doc_title","text":"   "}])"), 0);
    const std::string longText(2000, 'W');
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"doc_title","text":")" + longText + R"("}])"), 4 * 28.8 + 6);
    EXPECT_DOUBLE_EQ(heightOf(R"([{"type":"doc_title","text":"x","visible":false}])"), 0);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::black);
    // Half the content width, aspect kept, plus 0.3 font sizes.
    EXPECT_NEAR(heightOf(R"([{"type":"logo"}])", &logo), 266.4 / 2 + 7.2, 1e-9);

    // The default divider is a bar 3 dots thick in the middle of its strip.
    const QImage bar = picture(def(R"([{"type":"divider"}])"), true);
    const auto rows = inkRows(bar);
    EXPECT_GE(rows.second - rows.first, 3);
    EXPECT_LE(rows.second - rows.first, 4);
    EXPECT_NEAR(inkColumns(bar).first, 21.6, 1);
    EXPECT_NEAR(inkColumns(bar).second, 554.4, 1);
    // A logo without "align" sits at the right in right-to-left printing.
    const QImage withLogo = picture(def(R"([{"type":"logo"}])"), true, none, &logo);
    const auto cols = inkColumns(withLogo);
    EXPECT_NEAR(cols.first, 21.6 + 266.4, 1.5);
    EXPECT_NEAR(cols.second, 554.4, 1.5);
}

TEST(EscPosRendererTest, CharacterDividerRepeatsAcrossTheLine) {
    const PrintJson none = PrintJson::object();
    const QImage stars = picture(def(R"([{"type":"divider","char":"*"}])"), false);
    const auto cols = inkColumns(stars);
    ASSERT_GE(cols.first, 0);
    // 44 cells of 12 dots from the left margin.
    EXPECT_LT(cols.first, 21.6 + 12);
    EXPECT_GT(cols.second, 21.6 + 43 * 12 - 12);
}

TEST(EscPosRendererTest, TableColumnsRightToLeft) {
    const auto d = def(R"([{"type":"items_table","columns":[{"key":"a","header":"MMMMMMMMMM","width":10},
                                                          {"key":"b","header":"","width":"auto"}]}])");
    const QImage img = picture(d, true);
    const auto cols = inkColumns(img);
    // The fixed column occupies 412.8 .. 532.8 of the content; its header ink stays inside.
    EXPECT_GE(cols.first, 21.6 + 412.8 - 1);
    EXPECT_LE(cols.second, 21.6 + 532.8 + 1);
    const QImage ltr = picture(d, false);
    EXPECT_LE(inkColumns(ltr).second, 21.6 + 120 + 1);

    // A fixed column keeps a long text on one line inside its width; an auto column wraps it.
    const std::string longName = "حليب طازج كامل الدسم من مزارع الشمال الخضراء";
    const PrintJson vars = {{"items", {{{"a", longName}, {"b", ""}}, {{"a", ""}, {"b", longName + " " + longName}}}}};
    const auto noHeader = def(R"([{"type":"items_table","show_header":false,"columns":[{"key":"a","width":10},
                                                                         {"key":"b"}]}])");
    const auto layout = PrintLayout::compose(noHeader, true, vars, nullptr);
    const double oneLine = 28.8 + 6;
    EXPECT_DOUBLE_EQ(PrintLayout::compose(noHeader, true, PrintJson{{"items", {vars["items"][0]}}}, nullptr).contentHeight(),
                     43.2 + oneLine);
    EXPECT_GT(layout.contentHeight(), 43.2 + 2 * oneLine + 28.8);
    const QImage fixedRow = picture(noHeader, true, PrintJson{{"items", {vars["items"][0]}}});
    const auto fixedInk = inkColumns(fixedRow);
    EXPECT_GE(fixedInk.first, 21.6 + 412.8 - 1);
    EXPECT_LE(fixedInk.second, 21.6 + 532.8 + 1);
}

TEST(EscPosRendererTest, ItemLinesAndRowDividers) {
    const PrintJson vars = PrintJson::parse(R"({"items":[{"name":"Tea","lines":["","no sugar"]},{"name":"Cake"},3]})");
    auto strips = [&](const std::string &extra) {
        return PrintLayout::compose(
                   def(R"([{"type":"items_table",)" + extra + R"("columns":[{"key":"name"}]}])"), false, vars, nullptr)
            .stripCount();
    };
    // Margins, header, two rows, and one extra line for the one non-empty entry.
    EXPECT_EQ(strips(""), 2u + 1 + 2 + 1);
    EXPECT_EQ(strips(R"("show_item_lines":false,"show_header":false,)"), 2u + 2);
    EXPECT_EQ(strips(R"("row_divider":true,)"), 2u + 1 + 2 + 1 + 2);
    EXPECT_EQ(PrintLayout::compose(def(R"([{"type":"items_table","columns":[]}])"), false, vars, nullptr).stripCount(), 2u);
}

// The bytes the allocator has handed out and not yet taken back.
std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A long receipt's layout keeps no strips and no rows of its own: it makes them again where a
// band is drawn, so the layout of ten thousand rows made on demand takes next to nothing.
TEST(EscPosRendererTest, LongReceiptKeepsNoLaidOutStrips) {
    const auto d = def(R"([{"type":"items_table","show_header":false,"columns":[{"key":"name"},{"key":"qty","width":4},
                                                                              {"key":"total","width":8}]}])");
    const PrintItemRows rows = PrintItemRows::made(10000, 10000, [](std::size_t i) {
        return PrintJson{{"name", "حليب طازج كامل الدسم " + std::to_string(i)}, {"qty", int(i % 7 + 1)}, {"total", "12.50"}};
    });
    // The fonts and the glyphs are loaded first: they are not the layout's.
    (void)PrintLayout::compose(d, true, PrintJson::object(), nullptr, rows).band(0, 256);
    const std::size_t before = heapInUse();
    const auto layout = PrintLayout::compose(d, true, PrintJson::object(), nullptr, rows);
    const std::size_t grown = heapInUse() - before;
    // A laid-out row takes kilobytes: ten thousand of them would be tens of megabytes.
    EXPECT_LT(grown, std::size_t(1024) * 1024) << grown;
    EXPECT_EQ(layout.stripCount(), 2u + 10000);
    // A band in the middle, then one above it, then one below: each holds its rows laid out again.
    const int middle = layout.height() / 2;
    for (int top : {middle, 0, middle + 4096}) {
        SCOPED_TRACE(top);
        EXPECT_NE(inkRows(layout.band(top, 256)).first, -1);
    }
}

// The same receipt with its rows held in the variables and with its rows made one at a time as
// it is drawn: the same bytes, over many bands, each row made once to measure it and once to
// draw it (never gathered whole).
TEST(EscPosRendererTest, RowsMadeAsTheyAreDrawnPrintWhatTheHeldListPrints) {
    PrintJson items = PrintJson::array();
    std::size_t objects = 0;
    for (int i = 0; i < 300; ++i) {
        PrintJson item = {{"name", "شاي بالنعناع " + std::to_string(i)}, {"qty", std::to_string(i % 5 + 1)}, {"total", "7.50"}};
        if (i % 7 == 0) item["lines"] = {"بدون سكر", "", "كوب كبير"};
        items.push_back(std::move(item));
        ++objects;
        if (i % 50 == 0) items.push_back(3);  // no row: skipped either way
    }
    const auto d = def(R"([{"type":"doc_title","text":"{{t}}","size":"double"},
        {"type":"items_table","row_divider":true,"header_bold":true,"columns":[{"key":"name","header":"الصنف"},
            {"key":"qty","header":"الكمية","width":6},{"key":"total","header":"{{t}}","width":8}]},
        {"type":"totals","rows":[{"key":"grand_total"}]},{"type":"cut"}])");
    const PrintJson head = {{"t", "فاتورة"}, {"grand_total", "2250"}};
    PrintJson vars = head;
    vars["items"] = items;
    std::size_t made = 0;
    const PrintItemRows rows = PrintItemRows::made(items.size(), objects, [&](std::size_t i) {
        ++made;
        return items[i];
    });
    const B held = render(d, true, vars);
    const QByteArray drawn =
        QCoro::waitFor(gatherChunks(EscPosRenderer().renderChunks(d, true, head, nullptr, rows)));
    ASSERT_GT(viewEscPos(held).rasterRows, 8 * EscPosRenderer::kBandRows);
    EXPECT_TRUE(B(drawn.begin(), drawn.end()) == held);
    EXPECT_EQ(made, 2 * items.size());
}

// The items table's rows are at least one line each: one row more than the tallest printout holds
// is refused before any row is made, and the longest table that fits is laid out whole.
TEST(EscPosRendererTest, TableThatCannotFitIsRefusedBeforeItsRowsAreMade) {
    const auto d = def(R"([{"type":"items_table","columns":[{"key":"name"},{"key":"qty","width":5}]}])");
    std::size_t made = 0;
    const auto rows = [&made](std::size_t count) {
        return PrintItemRows::made(count, count, [&made](std::size_t i) {
            ++made;
            return PrintJson{{"name", "Tea"}, {"qty", std::to_string(i % 9)}};
        });
    };
    const double base = PrintLayout::compose(d, false, PrintJson::object(), nullptr, rows(0)).contentHeight();
    const double row = PrintLayout::compose(d, false, PrintJson::object(), nullptr, rows(1)).contentHeight() - base;
    const auto fitting = std::size_t((PrintLayout::kMaxRows - base) / row);
    ASSERT_GT(base + double(fitting + 1) * row, PrintLayout::kMaxRows + 1.0);

    made = 0;
    EXPECT_THROW(PrintLayout::compose(d, false, PrintJson::object(), nullptr, rows(fitting + 1)), PrintoutTooLong);
    EXPECT_EQ(made, 0u);
    EXPECT_THROW(EscPosRenderer().renderChunks(d, false, PrintJson::object(), nullptr, rows(4 * fitting)),
                 std::runtime_error);
    EXPECT_EQ(made, 0u);

    const auto longest = PrintLayout::compose(d, false, PrintJson::object(), nullptr, rows(fitting));
    EXPECT_EQ(made, fitting);
    EXPECT_LE(longest.height(), PrintLayout::kMaxRows);
    EXPECT_EQ(longest.stripCount(), 2u + 1 + fitting);
}

TEST(EscPosRendererTest, TwoColumnRowsStartAtTheReadingEdge) {
    const PrintJson vars = {{"grand_total", "99.50"}};
    const auto label = def(R"([{"type":"meta","rows":[{"label":"المجموع","value":""}]}])");
    const auto rtl = inkColumns(picture(label, true));
    const auto ltr = inkColumns(picture(label, false));
    EXPECT_GT(rtl.first, 288);  // right half
    EXPECT_NEAR(rtl.second, 554.4, 3);
    EXPECT_LT(ltr.second, 288);  // left half
    EXPECT_NEAR(ltr.first, 21.6, 3);
    // An emphasised total is drawn at twice the size.
    const auto normal = def(R"([{"type":"totals","rows":["grand_total"]}])");
    const auto big = def(R"([{"type":"totals","rows":["grand_total"],"emphasize":true}])");
    const auto hn = inkRows(picture(normal, true, vars));
    const auto hb = inkRows(picture(big, true, vars));
    EXPECT_GT(hb.second - hb.first, 1.6 * (hn.second - hn.first));
}

TEST(EscPosRendererTest, QrCodesAreCentredOrAtTheLeftAndDecodable) {
    const PrintJson vars = {{"qr", {{"zatca", "AQVLZWx1"}}}, {"doc", {{"number", "S-1A2B-0007"}}}};
    struct Case {
        const char *block;
        bool rtl;
        double left;  // expected left edge of the symbol
        std::string content;
    };
    const double side = 192;
    const Case cases[] = {
        {R"({"type":"qr"})", true, 21.6 + (532.8 - side) / 2, "AQVLZWx1"},
        {R"({"type":"qr"})", false, 21.6, "AQVLZWx1"},
        {R"({"type":"qr","align":"right","content":"{{doc.number}}"})", false, 21.6 + (532.8 - side) / 2, "S-1A2B-0007"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        const QImage img = picture(def(std::string("[") + c.block + "]"), c.rtl, vars);
        const auto cols = inkColumns(img);
        EXPECT_NEAR(cols.first, c.left, 2);
        EXPECT_NEAR(cols.second - cols.first, side, 3);
        EXPECT_EQ(kelu::testing::readQrCode(img), c.content);
    }
    // No content and no zatca variable: nothing at all.
    EXPECT_EQ(PrintLayout::compose(def(R"([{"type":"qr"}])"), true, PrintJson::object(), nullptr).stripCount(), 2u);
    // Content too long for any symbol: the strip stays, blank.
    const PrintJson longVars = {{"v", std::string(8000, '7')}};
    const QImage blank = picture(def(R"([{"type":"qr","content":"{{v}}"}])"), true, longVars);
    EXPECT_EQ(inkRows(blank).first, -1);
    EXPECT_GT(blank.height(), 192);
}

TEST(EscPosRendererTest, BarcodesSpanTheContentWidth) {
    const QImage img = picture(def(R"([{"type":"barcode","content":"S1A2B0007","height":80}])"), true);
    const auto rows = inkRows(img);
    EXPECT_EQ(rows.second - rows.first, 80);
    const auto cols = inkColumns(img);
    EXPECT_NEAR(cols.first, 21.6, 1.5);
    EXPECT_NEAR(cols.second, 554.4, 1.5);
    EXPECT_EQ(kelu::testing::readCode128(img), "S1A2B0007");
    // Content Code 128 cannot carry leaves its strip blank.
    EXPECT_EQ(inkRows(picture(def(R"([{"type":"barcode","content":"شاي"}])"), true)).first, -1);
}

TEST(EscPosRendererTest, MonochromeConversionFollowsTheDarkness) {
    QImage grey(380, 2, QImage::Format_ARGB32);
    grey.fill(qRgb(150, 150, 150));
    grey.setPixel(0, 1, qRgba(0, 0, 0, 0));
    for (PrintDarkness d : {PrintDarkness::light, PrintDarkness::normal, PrintDarkness::dark}) {
        setCurrentPrintDarkness(d);
        const MonochromeImage m = QCoro::waitFor(imageToMonochrome(grey));
        EXPECT_EQ(m.width, 384);
        EXPECT_EQ(m.height, 2);
        ASSERT_EQ(m.data.size(), 96u);
        const std::uint8_t full = d == PrintDarkness::light ? 0x00 : 0xFF;
        EXPECT_EQ(m.data[0], full);
        EXPECT_EQ(m.data[48], d == PrintDarkness::light ? 0x00 : 0x7F);  // the transparent dot is white
        // 380 dots: the last byte holds four dots and four clear bits.
        EXPECT_EQ(m.data[47], full & 0xF0);
    }
    setCurrentPrintDarkness(PrintDarkness::normal);
}

TEST(EscPosRendererTest, MonochromeDotsAreTheSameInEveryPixelFormat) {
    // Red and blue weigh differently in the luminance, so a picture read with its channels
    // swapped inks other dots: red fading into blue over a middle green (at the threshold of 128
    // the blue end is ink and the red end paper, and the other way round when swapped), greys
    // and white.
    QImage picture(64, 3, QImage::Format_RGB32);
    for (int x = 0; x < 64; ++x) {
        picture.setPixel(x, 0, qRgb(x * 4, 120, 255 - x * 4));
        picture.setPixel(x, 1, qRgb(x * 4, x * 4, x * 4));
        picture.setPixel(x, 2, x % 9 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    const MonochromeImage expected = imageToMonochromeNow(picture.convertToFormat(QImage::Format_RGBA8888), 128);
    ASSERT_NE(expected.data, std::vector<std::uint8_t>(expected.data.size(), 0));
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_RGB888}) {
        const MonochromeImage m = imageToMonochromeNow(picture.convertToFormat(format), 128);
        EXPECT_EQ(m.width, expected.width) << format;
        EXPECT_EQ(m.height, expected.height) << format;
        EXPECT_EQ(m.data, expected.data) << format;
    }
}

TEST(EscPosRendererTest, OneCutAfterTheFeed) {
    const B job = render(def(R"([{"type":"cut"},{"type":"spacer"},{"type":"cut"}])"), false);
    EXPECT_EQ(B(job.end() - 6, job.end()), (B{0x1B, 0x64, 0x03, 0x1D, 0x56, 0x01}));
    const auto view = viewEscPos(job);
    EXPECT_EQ(view.cuts, 1);
    EXPECT_TRUE(view.cutIsLast);
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
}

TEST(EscPosRendererTest, BandedRasterEqualsTheWholePicture) {
    // Taller than one drawing band, with text across the band edge.
    const PrintJson vars = {{"t", "نص عربي يمتد عبر حد الشريط Band edge text"}};
    const auto d = def(R"([{"type":"spacer","lines":56},{"type":"doc_title","text":"{{t}}","size":"double"},
                           {"type":"spacer","lines":3},{"type":"doc_title","text":"{{t}}"}])");
    const auto layout = PrintLayout::compose(d, true, vars, nullptr);
    ASSERT_GT(layout.height(), EscPosRenderer::kBandRows);
    const MonochromeImage whole = imageToMonochromeNow(layout.picture(), 170);
    const auto view = viewEscPos(render(d, true, vars));
    EXPECT_EQ(view.rasterRows, layout.height());
    EXPECT_EQ(view.rasterData, whole.data);
}

// Rows of raster image in a job (GS v 0 headers), walking the commands the renderer writes.
struct RasterRows {
    long long rows = 0;
    long long inkedRows = 0;  // rows with a black dot
    int cuts = 0;
    bool wellFormed = true;
};

void countRaster(const QByteArray &piece, RasterRows &out) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(piece.constData());
    const std::size_t n = std::size_t(piece.size());
    for (std::size_t i = 0; i < n;) {
        if (i + 1 < n && p[i] == 0x1B && p[i + 1] == 0x40) {
            i += 2;
        } else if (i + 2 < n && p[i] == 0x1B && p[i + 1] == 0x64) {
            i += 3;
        } else if (i + 2 < n && p[i] == 0x1D && p[i + 1] == 0x56) {
            ++out.cuts;
            i += 3;
        } else if (i + 7 < n && p[i] == 0x1D && p[i + 1] == 0x76 && p[i + 2] == 0x30) {
            const std::size_t rowBytes = p[i + 4] | (p[i + 5] << 8);
            const std::size_t rows = p[i + 6] | (p[i + 7] << 8);
            i += 8;
            if (i + rowBytes * rows > n) {
                out.wellFormed = false;
                return;
            }
            for (std::size_t r = 0; r < rows; ++r, i += rowBytes)
                out.inkedRows += std::any_of(p + i, p + i + rowBytes, [](std::uint8_t b) { return b != 0; });
            out.rows += (long long)rows;
        } else {
            out.wellFormed = false;
            return;
        }
    }
}

TEST(EscPosRendererTest, PrintoutPastTheCapIsRefusedNotCut) {
    const auto d = def(R"([{"type":"spacer","lines":100000000},{"type":"doc_title","text":"never"}])");
    EXPECT_THROW(PrintLayout::compose(d, false, PrintJson::object(), nullptr), std::runtime_error);
    // Refused before a single piece is made.
    EXPECT_THROW(EscPosRenderer().renderChunks(d, false, PrintJson::object()), std::runtime_error);
}

TEST(EscPosRendererTest, PrintoutJustUnderTheCapPrintsWholeBandByBand) {
    // 80 mm, scale 1: each spacer line is 36 dots, the margins 43.2; then a black bar at the end.
    const auto d = def(R"([{"type":"spacer","lines":29120},{"type":"divider","style":"line","thickness":12}])");
    const auto layout = PrintLayout::compose(d, false, PrintJson::object(), nullptr);
    ASSERT_LE(layout.height(), PrintLayout::kMaxRows);
    ASSERT_GT(layout.height(), PrintLayout::kMaxRows - 1000);
    const PrintChunkSource source = EscPosRenderer().renderChunks(d, false, PrintJson::object());
    RasterRows counted;
    int pieces = 0;
    std::size_t largest = 0;
    for (;;) {
        const std::optional<QByteArray> piece = QCoro::waitFor(source());
        if (!piece) break;
        ++pieces;
        largest = std::max(largest, std::size_t(piece->size()));
        countRaster(*piece, counted);
    }
    EXPECT_TRUE(counted.wellFormed);
    EXPECT_EQ(counted.rows, layout.height());
    // The bar at the very end printed: 12 dots of it, or 13 where it starts between two rows.
    EXPECT_GE(counted.inkedRows, 12);
    EXPECT_LE(counted.inkedRows, 13);
    EXPECT_EQ(counted.cuts, 0);
    EXPECT_EQ(pieces, (layout.height() + EscPosRenderer::kBandRows - 1) / EscPosRenderer::kBandRows);
    // No piece holds more than one band: the job is never in memory whole.
    EXPECT_LE(largest, std::size_t(72 * EscPosRenderer::kBandRows + 8 * 16 + 16));
}

TEST(EscPosRendererTest, SaleReceipt80mm) {
    const PrintJson vars = PrintJson::parse(R"({
      "store": {"name": "سوبرماركت كيلو", "name_en": "Kelu Market", "phone": "0599 123 456"},
      "doc": {"title": "فاتورة مبيعات", "number": "S-1A2B-0042", "date": "2026-12-15 09:30"},
      "items": [
        {"name": "حليب طازج", "qty": "2", "price": "6.50", "total": "13.00"},
        {"name": "Arabic coffee 500g", "qty": "1", "price": "32.00", "total": "32.00", "lines": ["بدون هيل"]},
        {"name": "خبز عربي", "qty": "3", "price": "2.00", "total": "6.00"}
      ],
      "subtotal": "51.00", "tax_amount": "7.65", "grand_total": "51.00", "paid": "60.00", "change": "9.00",
      "qr": {"zatca": "AQ1LZWx1IE1hcmtldAIPMzAwMDAwMDAwMDAwMDAz"}
    })");
    const auto d = def(R"([
      {"type":"store_header","lines":["{{store.name}}","{{store.name_en}}","{{store.phone}}"],"align":"center","bold":true},
      {"type":"doc_title","text":"{{doc.title}}","size":"double","align":"center"},
      {"type":"meta","rows":[{"label":"رقم الفاتورة","value":"{{doc.number}}"},{"label":"التاريخ","value":"{{doc.date}}"}]},
      {"type":"divider","style":"dashed"},
      {"type":"items_table","header_bold":true,"row_divider":true,"columns":[
         {"key":"name","header":"الصنف"},{"key":"qty","header":"الكمية","width":6,"align":"center"},
         {"key":"total","header":"المجموع","width":9,"align":"left"}]},
      {"type":"divider"},
      {"type":"totals","rows":["subtotal","tax_amount","grand_total"],"emphasize":"grand_total"},
      {"type":"payment","rows":["paid","change"]},
      {"type":"qr","size":8},
      {"type":"footer_note","text":"شكراً لزيارتكم — Thank you!","align":"center"},
      {"type":"cut"}
    ])", "", "ar");
    const B job = render(d, true, vars);
    const auto view = viewEscPos(job);
    ASSERT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    EXPECT_EQ(view.initCount, 1);
    EXPECT_EQ(view.rasterWidth, 576);
    EXPECT_EQ(view.cuts, 1);
    EXPECT_EQ(view.fedLines, 3);
    // The raster ends with the bottom margin after the last black row (the footer's own
    // spacing and the 3 mm margin), not with empty paper.
    QImage raster(576, view.rasterRows, QImage::Format_RGB32);
    raster.fill(Qt::white);
    for (int y = 0; y < view.rasterRows; ++y)
        for (int x = 0; x < 576; ++x)
            if (view.rasterData[static_cast<std::size_t>(y * 72 + x / 8)] & (0x80 >> (x % 8)))
                raster.setPixel(x, y, qRgb(0, 0, 0));
    const auto rows = inkRows(raster);
    ASSERT_GE(rows.first, 0);
    EXPECT_NEAR(rows.first, 21.6, 12);
    EXPECT_LE(view.rasterRows - rows.second, 21.6 + 0.25 * 24 + 24);
    EXPECT_GE(view.rasterRows - rows.second, 21.6);
    // The viewer's picture carries a decodable QR code with the zatca text.
    EXPECT_EQ(kelu::testing::readQrCode(view.image), "AQ1LZWx1IE1hcmtldAIPMzAwMDAwMDAwMDAwMDAz");
    // Nothing is drawn in the margins.
    const auto cols = inkColumns(raster);
    EXPECT_GE(cols.first, 21);
    EXPECT_LE(cols.second, 555);
    // For a person to look at; kept in the build tree only.
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/print-previews"));
    EXPECT_TRUE(kelu::testing::saveEscPosPng(job, QStringLiteral(KELU_BUILD_DIR "/print-previews/sale-80mm.png")));
}

}  // namespace
}  // namespace kelu
