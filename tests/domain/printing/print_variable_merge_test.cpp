// Server values over the local tree, and numbers reduced to short texts.
#include "domain/printing/print_variable_merge.h"

#include <gtest/gtest.h>

namespace kelu {

using kelu::mergePrintVariables;
using kelu::PrintJson;

// Maps merge key by key at every depth shown, so the store keeps its local name and takes the
// server's phone.
TEST(PrintVariableMerge, serverValuesWinKeyByKey) {
    const PrintJson local = PrintJson::parse(R"({"store": {"name": "A", "phone": ""},
        "customer": {"name": "Local"}, "items": [{"name": "x", "qty": "1"}, {"name": "y"}],
        "payments": [{"a": 1}], "total": "5"})");
    // A server null leaves the local value in place. items has two entries on both sides and
    // merges by position, with the text "plain" replacing a map; payments has one entry against
    // two, so the server's list is taken whole.
    const PrintJson server = PrintJson::parse(R"({"store": {"phone": "0599"}, "customer": null,
        "items": [{"qty": "2"}, "plain"], "payments": [{"b": 1}, {"c": 2}], "extra": true})");
    const PrintJson merged = mergePrintVariables(local, server);
    EXPECT_EQ(merged["store"], PrintJson::parse(R"({"name": "A", "phone": "0599"})"));
    EXPECT_EQ(merged["customer"]["name"], "Local");
    EXPECT_EQ(merged["items"][0], PrintJson::parse(R"({"name": "x", "qty": "2"})"));
    EXPECT_EQ(merged["items"][1], "plain");
    EXPECT_EQ(merged["payments"], server["payments"]);
    EXPECT_EQ(merged["extra"], true);
    EXPECT_EQ(merged["total"], "5");
    // A null for a key the local tree lacks does not create that key.
    EXPECT_FALSE(mergePrintVariables(local, PrintJson::parse(R"({"missing": null})")).contains("missing"));
}

// Every amount of one slip with the currency's decimals; quantities and percentages short.
TEST(PrintVariableMerge, amountsTakeTheCurrencysDecimalsAndCountsLoseTheirZeros) {
    // The names qty, discount_p and vat_rate lose trailing zeros at any depth; other decimal texts
    // are written with the currency's decimals. A JSON number is formatted even when whole (3
    // gives "3.00"), but a text without a point, such as "10" or "300", may be an identifier and
    // is left alone. Texts that are not plain numbers, like "1.5%", also stay.
    const PrintJson in = PrintJson::parse(R"({"a": "12.50", "b": "1521.9", "c": "0.0", "d": 3,
        "e": 2.345, "f": "1.5%", "g": "abc", "h": [1.10, "7.70"], "i": {"j": "-4.20", "qty": "2.00"},
        "k": null, "l": true, "m": "10", "qty": 1.5, "discount_p": "5.0",
        "store": {"vat_rate": "16.0", "vat_number": "300"},
        "items": [{"qty": "0.125", "price": "9.99", "total": "4.99", "discount_p": "16.7%"}]})");
    EXPECT_EQ(kelu::trimDecimalZeros(in, 2), PrintJson::parse(R"({"a": "12.50", "b": "1521.90", "c": "0.00",
        "d": "3.00", "e": "2.35", "f": "1.5%", "g": "abc", "h": ["1.10", "7.70"], "i": {"j": "-4.20", "qty": "2"},
        "k": null, "l": true, "m": "10", "qty": "1.5", "discount_p": "5",
        "store": {"vat_rate": "16", "vat_number": "300"},
        "items": [{"qty": "0.125", "price": "9.99", "total": "4.99", "discount_p": "16.7%"}]})"));
    // A currency of three decimals writes three; the copy and the in-place forms agree.
    PrintJson moved = in;
    // The source tree is copied first because this call consumes its argument, and the next line
    // still needs the original.
    const PrintJson three = kelu::trimDecimalZeros(std::move(moved), 3);
    EXPECT_EQ(three, kelu::trimDecimalZeros(in, 3));
    EXPECT_EQ(three["a"], "12.500");
    // A quantity ignores the currency's decimals, so its three places are its own.
    EXPECT_EQ(three["items"][0]["qty"], "0.125");
}

}  // namespace kelu
