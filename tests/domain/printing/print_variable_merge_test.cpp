// Server values over the local tree, and numbers reduced to short texts.
#include "domain/printing/print_variable_merge.h"

#include <gtest/gtest.h>

namespace kelu {

using kelu::mergePrintVariables;
using kelu::PrintJson;

TEST(PrintVariableMerge, serverValuesWinKeyByKey) {
    const PrintJson local = PrintJson::parse(R"({"store": {"name": "A", "phone": ""},
        "customer": {"name": "Local"}, "items": [{"name": "x", "qty": "1"}, {"name": "y"}],
        "payments": [{"a": 1}], "total": "5"})");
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
    EXPECT_FALSE(mergePrintVariables(local, PrintJson::parse(R"({"missing": null})")).contains("missing"));
}

TEST(PrintVariableMerge, numbersBecomeShortTexts) {
    const PrintJson in = PrintJson::parse(R"({"a": "12.50", "b": "12.00", "c": "0.0", "d": 3,
        "e": 2.345, "f": "1.5%", "g": "abc", "h": [1.10, "7.70"], "i": {"j": "-4.20"}, "k": null,
        "l": true, "m": "10"})");
    const PrintJson out = kelu::trimDecimalZeros(in);
    EXPECT_EQ(out, PrintJson::parse(R"({"a": "12.5", "b": "12", "c": "0", "d": "3", "e": "2.35",
        "f": "1.5%", "g": "abc", "h": ["1.1", "7.7"], "i": {"j": "-4.2"}, "k": null, "l": true,
        "m": "10"})"));
}

}  // namespace kelu
