// Printer addresses, languages, paper geometry, user margins and the raster job of a picture.
#include "domain/printing/print_setup.h"
#include "domain/printing/printer_address.h"
#include "domain/printing/test_page_layout.h"
#include "domain/printing/thermal_raster_job.h"
#include "domain/printing/user_margins.h"

#include <gtest/gtest.h>

namespace kelu {

using namespace kelu;

// Port 9100 is used when none is given or the port is not a number; in the latter case the host
// still loses its suffix. A leading colon leaves no host to split off, so the whole text stays as
// the host.
TEST(PrinterAddress, networkAddresses) {
    struct Case { const char *address, *host; int port; };
    for (const Case c : {Case{"192.168.1.50", "192.168.1.50", 9100}, Case{"printer:9101", "printer", 9101},
                         Case{"printer:abc", "printer", 9100}, Case{":9101", ":9101", 9100},
                         Case{"", "", 9100}}) {
        EXPECT_EQ(parseNetworkPrinterAddress(c.address), (NetworkPrinterTarget{c.host, c.port})) << c.address;
    }
}

// Vendor and product are read as decimal or, with a 0x prefix, as hexadecimal; parts after the
// second are ignored.
TEST(PrinterAddress, usbAddresses) {
    EXPECT_EQ(parseUsbPrinterAddress("1155:22304"), (UsbPrinterId{1155, 22304}));
    EXPECT_EQ(parseUsbPrinterAddress("0x0483:0x5720"), (UsbPrinterId{0x483, 0x5720}));
    EXPECT_EQ(parseUsbPrinterAddress("1155:22304:extra"), (UsbPrinterId{1155, 22304}));
    // Both parts must hold a number: a missing part, stray letters or a bare 0x give no id rather
    // than a partly filled one.
    for (const char *bad : {"1155", "1155:x", "a:1", ":", "", "0x:1"})
        EXPECT_FALSE(parseUsbPrinterAddress(bad).has_value()) << bad;
}

TEST(PrintSetup, languagesFontsAndPaper) {
    EXPECT_EQ(normalizePrintLang("he"), "he");
    // Any language without print support, and an empty one, is printed as Arabic.
    EXPECT_EQ(normalizePrintLang("fr"), "ar");
    EXPECT_EQ(normalizePrintLang(""), "ar");
    EXPECT_FALSE(isRtlPrintLang("en"));
    EXPECT_TRUE(isRtlPrintLang("he"));
    EXPECT_EQ(printFontFor("he"), "Heebo");
    EXPECT_EQ(printFontFor("en"), "IBM Plex Sans Arabic");
    EXPECT_EQ(paperGeometry("58mm").dots, 384);
    // Dots per inch come from the dots over the paper width: 384 / 58 * 25.4 = 168.1655. An
    // unknown size takes the 80mm figures, 576 / 80 * 25.4 = 182.88.
    EXPECT_NEAR(paperGeometry("58mm").dpi(), 168.1655, 1e-3);
    EXPECT_NEAR(paperGeometry("A4").dpi(), 182.88, 1e-9);
    EXPECT_EQ(paperGeometry("80mm").pdfWidthPt, 226);
}

TEST(UserMargins, jsonDefinition) {
    const PrintJson def = PrintJson::parse(R"({"paper": {"size": "80mm", "margins_mm":
        {"top": 3, "bottom": 3, "left": 3, "right": 3}}, "blocks": []})");
    // Zero and negative user margins change nothing, so the definition comes back equal to the
    // input.
    EXPECT_EQ(withUserMargins(def, 0, -1), def);
    // User margins are added to the definition's own: left 3 + 1.5 = 4.5, while right stays 3 with
    // 0 added.
    const PrintJson out = withUserMargins(def, 1.5, 0);
    EXPECT_EQ(out["paper"]["size"], "80mm");
    EXPECT_EQ(out["paper"]["margins_mm"], PrintJson::parse(R"({"top": 3.0, "bottom": 3.0, "right": 3.0, "left": 4.5})"));
    const PrintJson bare = withUserMargins(PrintJson::parse(R"({"blocks": []})"), 0, 2);
    // A definition without paper gains one that holds only the margins; no size is invented. The
    // right side is the default 3 plus 2.
    EXPECT_EQ(bare["paper"].size(), 1u);
    EXPECT_EQ(bare["paper"]["margins_mm"]["right"], 5.0);
}

TEST(UserMargins, htmlDocument) {
    const std::string style =
        "<style>html{box-sizing:border-box !important;padding-right:2.0mm !important;padding-left:0.0mm !important;}</style>";
    EXPECT_EQ(applyUserMargins("<html><head></head></html>", 0, 0), "<html><head></head></html>");
    // The style goes just before the closing head tag, found in either case, so it follows the
    // document's own head content. Without a head it is put in front of the text.
    EXPECT_EQ(applyUserMargins("<html><HEAD><title>t</title></HEAD></html>", 0, 2),
              "<html><HEAD><title>t</title>" + style + "</HEAD></html>");
    EXPECT_EQ(applyUserMargins("<p>x</p>", 0, 2), style + "<p>x</p>");
}

TEST(ThermalRasterJob, trimsBlankPaperAfterTheLastBlackRow) {
    MonochromeImage image;
    image.width = 16;
    image.height = 10;
    image.data.assign(20, 0);
    // A row of 16 dots takes 2 bytes, so row 3 starts at byte 6.
    image.data[2 * 3] = 0x80;  // row 3
    EXPECT_EQ(inkedRowCount(image), 4);
    MonochromeImage blank = image;
    blank.data.assign(20, 0);
    // With no black dot there is no last inked row, and the full height is kept instead of
    // shrinking to 0.
    EXPECT_EQ(inkedRowCount(blank), 10);
    const EscPosBytes job = thermalRasterJob(image);
    // Only the first 4 rows, 4 * 2 = 8 bytes, are sent; the blank rows below are replaced by a
    // short feed before the cut.
    const EscPosBytes expected = EscPos().init().rasterBitmap(std::span(image.data.data(), 8), 16, 4).feed(2).cut().bytes();
    EXPECT_EQ(job, expected);
}

TEST(TestPageLayout, textsFollowTheLanguage) {
    const PrintDefinition en = testPageDefinition("58mm", "en", 1, 2);
    EXPECT_EQ(en.blocks()[0]["lines"][0], "Test Print");
    EXPECT_EQ(en.blocks()[2]["lines"], PrintJson::parse(R"(["Printing works ✔", "0123456789"])"));
    EXPECT_EQ(en.printWidthDots(), 384);
    // The right user margin of 2 is added to the default of 3.
    EXPECT_EQ(en.marginsMm().right, 5);
    EXPECT_EQ(en.fontFamily(), "IBM Plex Sans Arabic");
    EXPECT_EQ(testPageDefinition("80mm", "he", 0, 0).fontFamily(), "Heebo");
    EXPECT_EQ(testPageDefinition("80mm", "ar", 0, 0).blocks()[0]["lines"][0], "اختبار الطباعة");
}

}  // namespace kelu
