/*
 * Checks how a scanned text becomes scale readings, each an article prefix with a weight. The
 * expected readings show the path: blanks around the text are trimmed, the length and check digit
 * must hold, then a prefix of six digits opening with three equal ones is looked for at offsets 0
 * and 1.
 */
#include "domain/pos/scale_barcode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelu {

namespace {

using Readings = std::vector<ScaleBarcode>;

TEST(ScaleBarcodeTest, Readings) {
    struct Case {
        const char *text;
        // Compared in order as well as content. For 2222001012501 offset 0 leaves six digits,
        // 101250, and offset 1 leaves five, 01250, read as 1250.
        Readings readings;
    } cases[] = {
        {"2220001012507", {{"222000", 101250}}},                     // offset 1 has 2, 2, 0
        {"2222001012501", {{"222200", 101250}, {"222001", 1250}}},   // both, offset 0 first
        {"0222000012504", {{"222000", 1250}}},                       // UPC written as EAN-13
        {"222000012504", {{"222000", 1250}}},
        {" 2220001012507\n", {{"222000", 101250}}},                  // blanks around are trimmed
        {"2100001012502", {}},                                       // first three digits differ
        {"0001234567895", {}},                                       // 000 is no scale prefix
        {"2220000000000", {}},                                       // weight of all zeros
        {"2220001012508", {}},                                       // wrong check digit
        {"22200010125", {}},                                         // too short
        {"22200010125077", {}},                                      // too long
        {"222000 1012507", {}},
        {"222000101250A", {}},
        {"", {}},
    };
    // The quotes make an empty text or surrounding blanks visible in a failure.
    for (const auto &c : cases) EXPECT_EQ(ScaleBarcode::candidates(c.text), c.readings) << '"' << c.text << '"';
}

TEST(ScaleBarcodeTest, CheckDigits) {
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("2220001012507"));
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("2222001012501"));
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("222000012504"));
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("2100001012502"));
    // This code and the one above pass here yet give no readings in the table, so their prefix and
    // weight are what rule them out.
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("2220000000000"));
    EXPECT_TRUE(ScaleBarcode::validCheckDigit("4006381333931"));  // an ordinary EAN-13
    EXPECT_FALSE(ScaleBarcode::validCheckDigit("4006381333932"));
    EXPECT_FALSE(ScaleBarcode::validCheckDigit("400638133393"));
    EXPECT_FALSE(ScaleBarcode::validCheckDigit("12345678"));
    // From the left the weights alternate 1 and 3: 20 + 3 * 23 = 89, and 1 brings it to 90.
    EXPECT_EQ(ScaleBarcode::checkDigit("400638133393"), "1");
    EXPECT_EQ(ScaleBarcode::checkDigit("222000101250"), "7");
    EXPECT_EQ(ScaleBarcode::checkDigit(""), "0");
    EXPECT_TRUE(ScaleBarcode::candidates("4006381333931").empty());
}

}  // namespace

}  // namespace kelu
