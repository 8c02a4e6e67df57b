// The shift summary's layout for open and closed shifts.
#include "domain/printing/shift_summary_layout.h"

#include <gtest/gtest.h>

namespace kelu {

using kelu::PrintJson;
using kelu::ShiftSummaryData;

namespace {

// The figures agree with one another: 100 opening float + 150 cash - 10 returns = 240 expected,
// 238 counted, hence -2. Several expectations derive from them, so a change here has to be carried
// through the tests.
ShiftSummaryData shift(bool open) {
    ShiftSummaryData d;
    d.id = 42;
    d.isOpen = open;
    d.openedAt = kelu::LocalClock{2026, 5, 1, 8, 3};
    if (!open) d.closedAt = kelu::LocalClock{2026, 5, 1, 17, 45};
    d.cashAccountName = "Drawer 1";
    d.openingFloat = 100;
    d.cashReceipts = 150;
    d.cardReceipts = 50;
    d.returnsTotal = 10;
    d.summaryExpectedCash = 240;
    // Set for an open shift as well, so the missing count and difference rows in the open layout
    // are the layout's choice and not the result of absent figures.
    d.countedCash = 238;
    d.overShort = -2;
    d.invoiceCount = 3;
    d.returnCount = 1;
    // The 999 entry with a 2 stays out of the sales: 120 + 80 gives 200.00 total, less 10 returns
    // gives 190.00 net.
    d.invoices = {{120, 1}, {80, 1}, {999, 2}};
    return d;
}

kelu::PrintDefinition layout(const ShiftSummaryData &d, const std::string &lang = "en",
                             const std::string &store = "Corner Shop", const std::string &symbol = "$") {
    return kelu::shiftSummaryDefinition(d, "Rami", "IBM Plex Sans Arabic", lang, "80mm",
                                        kelu::LocalClock{2026, 5, 1, 18, 0}, 1.5, 0, store, symbol);
}

// label -> value of every meta row.
std::map<std::string, std::string> rows(const kelu::PrintDefinition &def) {
    // A label that occurs twice keeps its last value. Reading a missing one with at() throws,
    // which fails the test.
    std::map<std::string, std::string> out;
    for (const auto &block : def.blocks())
        if (block["type"] == "meta")
            for (const auto &row : block["rows"]) out[row["label"]] = row["value"];
    return out;
}

// Takes the first text of each store_header block in printing order, so the tests can index store
// name, title and state.
std::vector<std::string> headers(const kelu::PrintDefinition &def) {
    std::vector<std::string> out;
    for (const auto &block : def.blocks())
        if (block["type"] == "store_header") out.push_back(block["lines"][0]);
    return out;
}

// Returns the first footer note, or an empty string if the layout has none.
std::string note(const kelu::PrintDefinition &def) {
    for (const auto &block : def.blocks())
        if (block["type"] == "footer_note") return block["text"];
    return {};
}

}  // namespace

TEST(ShiftSummaryLayout, openShiftIsInterim) {
    const auto def = layout(shift(true));
    EXPECT_EQ(headers(def), (std::vector<std::string>{"Corner Shop", "Shift Summary", "Shift OPEN"}));
    const auto r = rows(def);
    EXPECT_EQ(r.at("Shift no."), "#42");
    EXPECT_EQ(r.at("Cashier"), "Rami");
    EXPECT_EQ(r.at("Cash box"), "Drawer 1");
    EXPECT_EQ(r.at("Opened"), "2026-05-01 08:03");
    EXPECT_EQ(r.at("Printed"), "2026-05-01 18:00");
    EXPECT_EQ(r.count("Closed"), 0u);
    EXPECT_EQ(r.count("Counted cash"), 0u);
    EXPECT_EQ(r.count("Difference"), 0u);
    EXPECT_EQ(r.at("Invoices"), "3");
    EXPECT_EQ(r.at("Total sales"), "200.00 $");
    EXPECT_EQ(r.at("Net sales"), "190.00 $");
    EXPECT_EQ(r.at("Total received"), "200.00 $");
    EXPECT_EQ(r.count("Other methods"), 0u);
    EXPECT_EQ(r.at("+ Cash"), "150.00 $");
    EXPECT_EQ(r.at("- Returns total"), "10.00 $");
    EXPECT_EQ(r.at("Expected cash"), "240.00 $");
    EXPECT_EQ(note(def), "Interim report — figures as of print time");
    EXPECT_EQ(def.blocks().back()["type"], "cut");
    EXPECT_EQ(def.marginsMm().left, 4.5);
    EXPECT_EQ(def.fontFamily(), "IBM Plex Sans Arabic");
    EXPECT_FALSE(def.lang().has_value());
}

TEST(ShiftSummaryLayout, closedShiftIsFinalWithItsCount) {
    ShiftSummaryData d = shift(false);
    // Differs from the 240 in summaryExpectedCash to show which field a closed shift prints. The
    // difference stays -2.00 because overShort is printed as given, not recalculated as 238 - 239.
    d.expectedCash = 239;
    // Raises the total received to 150 + 50 + 5 = 205.00 and brings in the row that the open shift
    // lacks.
    d.otherReceipts = 5;
    const auto def = layout(d);
    EXPECT_EQ(headers(def)[2], "Shift CLOSED");
    const auto r = rows(def);
    EXPECT_EQ(r.at("Closed"), "2026-05-01 17:45");
    EXPECT_EQ(r.at("Counted cash"), "238.00 $");
    EXPECT_EQ(r.at("Difference"), "-2.00 $");
    EXPECT_EQ(r.at("Expected cash"), "239.00 $");
    EXPECT_EQ(r.at("Other methods"), "5.00 $");
    EXPECT_EQ(r.at("Total received"), "205.00 $");
    EXPECT_EQ(note(def), "Final report");

    d.countedCash.reset();
    d.overShort.reset();
    EXPECT_EQ(rows(layout(d)).count("Counted cash"), 0u);
}

TEST(ShiftSummaryLayout, withoutStoreOrOpeningTimeInArabic) {
    ShiftSummaryData d = shift(true);
    d.openedAt.reset();
    // A language without its own texts falls back to Arabic, a blank store name drops its header,
    // and an empty symbol leaves no trailing space after the amount.
    const auto def = layout(d, "fr", "  ", "");
    EXPECT_EQ(headers(def), (std::vector<std::string>{"ملخص الوردية", "الوردية مفتوحة"}));
    const auto r = rows(def);
    EXPECT_EQ(r.at("الفتح"), "-");
    EXPECT_EQ(r.at("النقد المتوقع"), "240.00");
    EXPECT_EQ(note(def), "تقرير مرحلي — الأرقام حتى وقت الطباعة");
    EXPECT_EQ(headers(layout(shift(false), "he"))[2], "המשמרת סגורה");
}

}  // namespace kelu
