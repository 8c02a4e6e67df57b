// The purchase form's rules without a screen: the line totals and the estimate of worked
// examples, the checks in their order with the line they name, the header and line bodies (a
// return keeps its links to the invoice), the quantity still to return, and the supplier and
// warehouse bodies (an edit keeps the party's other roles and the warehouse's links).
#include "features/purchasing/purchase_doc_rules.h"
#include "features/purchasing/supplier_body.h"
#include "features/purchasing/warehouse_body.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using namespace features::purchasing;

// Builds a draft whose header passes the checks, so a case breaks only what it sets itself. Item
// ids count up from 101 in line order, because the counter starts at 100 and is raised before use;
// the bodies below expect 101 and 102. The two links of a line start empty, and the entries come
// in by value so that they can be moved into the draft.
PurchaseDraft draftOf(std::vector<PurchaseLineEntry> entries) {
    PurchaseDraft draft;
    draft.documentDate = "2026-03-15";
    draft.partyId = 7;
    draft.warehouseId = 2;
    std::int64_t item = 100;
    for (PurchaseLineEntry &entry : entries) draft.lines.push_back(PurchaseDraftLine{++item, std::nullopt, std::nullopt, std::move(entry)});
    return draft;
}

// Line totals are quantity times cost less the line's discount: 2 × 10 − 5 = 15 and 1 × 3.5 = 3.5,
// which add up to the subtotal of 18.5. An empty discount counts as none, on the line and in the
// header.
TEST(PurchaseEstimate, FollowsTheLinesAndTheHeaderDiscount) {
    const std::vector<PurchaseLineEntry> lines = {{"2", "10", "5"}, {"1", "3.5", ""}};
    EXPECT_DOUBLE_EQ(purchaseLineTotal(lines[0]), 15);
    EXPECT_DOUBLE_EQ(purchaseLineTotal(lines[1]), 3.5);
    TradeEstimate plain = purchaseEstimate(lines, "", "");
    EXPECT_DOUBLE_EQ(plain.subtotal, 18.5);
    EXPECT_DOUBLE_EQ(plain.headerDiscount, 0);
    EXPECT_DOUBLE_EQ(plain.net, 18.5);
    // 10 percent of 18.5 is 1.85, leaving 16.65. These two compare with a tolerance because such
    // fractions have no exact binary form.
    TradeEstimate percent = purchaseEstimate(lines, "10", "");
    EXPECT_NEAR(percent.headerDiscount, 1.85, 1e-9);
    EXPECT_NEAR(percent.net, 16.65, 1e-9);
    // The amount wins over the percent, and the net stops at 0.
    TradeEstimate both = purchaseEstimate(lines, "10", "20");
    // The header discount is reported as typed, 20, although the subtotal is only 18.5; the limit
    // at 0 applies to the net alone.
    EXPECT_DOUBLE_EQ(both.headerDiscount, 20);
    EXPECT_DOUBLE_EQ(both.net, 0);
    // A discount above the line's value gives 0, never less; user digits read.
    EXPECT_DOUBLE_EQ(purchaseLineTotal({"1", "5", "9"}), 0);
    // The quantity uses Arabic digits with the Arabic decimal sign and the cost uses a comma as
    // its decimal sign. Both read as 2.5, and 2.5 × 2.5 = 6.25.
    EXPECT_DOUBLE_EQ(purchaseLineTotal({"٢٫٥", "2,5", ""}), 6.25);
}

// Runs a table of drafts through checkPurchase, which answers with the first fault it meets. The
// order fixed here is supplier, presence of lines, warehouse when posting, header percent, then
// the lines from the top. Rows with two faults pin that order, so moving a check changes their
// result even though both faults are still found.
TEST(PurchaseChecks, RunInTheirOrderAndNameTheLine) {
    struct Case {
        const char *what;
        std::vector<PurchaseLineEntry> lines;
        bool noSupplier = false;
        bool noWarehouse = false;
        std::string percent;
        bool posting = false;
        // An empty value means the draft passes. Line faults carry the index of the line counted
        // from 0, while faults of the header or of the whole draft name no line.
        PurchaseCheck want;
    };
    const std::vector<Case> cases = {
        {"no supplier before no lines", {}, true, false, "", false, {PurchaseFault::noSupplier}},
        {"no lines", {}, false, false, "", false, {PurchaseFault::noLines}},
        {"a draft may lack the warehouse", {{"1", "2", ""}}, false, true, "", false, {}},
        {"posting needs the warehouse", {{"1", "2", ""}}, false, true, "", true, {PurchaseFault::noWarehouse}},
        {"warehouse before the percent", {{"1", "2", ""}}, false, true, "150", true, {PurchaseFault::noWarehouse}},
        {"percent above 100", {{"1", "2", ""}}, false, false, "150", false, {PurchaseFault::badPercent}},
        {"percent below 0", {{"1", "2", ""}}, false, false, "-1", false, {PurchaseFault::badPercent}},
        {"percent before the lines", {{"0", "2", ""}}, false, false, "101", false, {PurchaseFault::badPercent}},
        {"empty quantity", {{"1", "2", ""}, {"", "2", ""}}, false, false, "", false, {PurchaseFault::badQty, 1}},
        {"zero quantity", {{"0", "2", ""}}, false, false, "", false, {PurchaseFault::badQty, 0}},
        {"unreadable quantity", {{"abc", "2", ""}}, false, false, "", false, {PurchaseFault::badQty, 0}},
        {"empty cost is 0", {{"1", "", ""}}, false, false, "", false, {}},
        {"negative cost", {{"1", "-2", ""}}, false, false, "", false, {PurchaseFault::badCost, 0}},
        {"unreadable cost", {{"1", "x", ""}}, false, false, "", false, {PurchaseFault::badCost, 0}},
        {"discount equal to the value", {{"2", "10", "20"}}, false, false, "", false, {}},
        {"discount one cent over", {{"2", "10", "20.01"}}, false, false, "", false, {PurchaseFault::badDiscount, 0}},
        {"negative discount", {{"2", "10", "-1"}}, false, false, "", false, {PurchaseFault::badDiscount, 0}},
        {"letters as discount are none", {{"2", "10", "abc"}}, false, false, "", false, {}},
        {"the first bad line wins", {{"1", "1", ""}, {"1", "-1", ""}, {"0", "1", ""}}, false, false, "", false, {PurchaseFault::badCost, 1}},
    };
    // Each row gets its own draft, and the supplier and warehouse are removed only where the row
    // says so. The row's text is printed when it fails, since the loop would otherwise not tell
    // which row it was.
    for (const Case &c : cases) {
        PurchaseDraft draft = draftOf(c.lines);
        if (c.noSupplier) draft.partyId.reset();
        if (c.noWarehouse) draft.warehouseId.reset();
        draft.discountPercent = c.percent;
        EXPECT_EQ(checkPurchase(draft, c.posting), c.want) << c.what;
    }
}

// Compares the bodies as text, so the order of the keys and the left-out keys are checked along
// with the values. A missing warehouse and a reference of spaces only send no key, while the tax
// flag is sent even when false.
TEST(PurchaseBodies, HeaderKeysInOrderWithTheEmptyOnesLeftOut) {
    PurchaseDraft draft = draftOf({{"2,5", "10", "abc"}, {"1", "", "1.5"}});
    draft.warehouseId.reset();
    draft.supplierReference = "  ";
    draft.notes = "  شحنة آذار ";
    EXPECT_EQ(purchaseHeaderBody(draft).dump(),
              R"({"document_date":"2026-03-15","party_id":7,"prices_include_tax":false,"notes":"شحنة آذار"})");
    // With all fields filled, percent and amount are both sent, the amount rounded to four
    // decimals: 20.12346 becomes 20.1235. The origin type goes out next to the origin id although
    // this test sets only the id.
    draft.warehouseId = 2;
    draft.dueDate = "2026-04-15";
    draft.supplierReference = " INV-9 ";
    draft.discountPercent = "10";
    draft.discountAmount = "20.12346";
    draft.pricesIncludeTax = true;
    draft.originId = 55;
    EXPECT_EQ(purchaseHeaderBody(draft).dump(),
              R"({"document_date":"2026-03-15","party_id":7,"warehouse_id":2,"due_date":"2026-04-15","supplier_reference":"INV-9",)"
              R"("discount_percent":"10","discount_amount":"20.1235","prices_include_tax":true,"notes":"شحنة آذار",)"
              R"("origin_type":"purchase_invoice","origin_id":55})");
    // The typed text is normalised on the way out: "2,5" becomes "2.5", an empty cost "0", and the
    // discount "abc" leaves no discount_amount. A line's discount travels as an amount, with
    // discount_percent at "0".
    const std::vector<rest::DocLineInput> lines = purchaseLineInputs(draft);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].toPurchaseJson().dump(), R"({"item_id":101,"qty":"2.5","unit_cost":"10","discount_percent":"0"})");
    EXPECT_EQ(lines[1].toPurchaseJson().dump(), R"({"item_id":102,"qty":"1","unit_cost":"0","discount_percent":"0","discount_amount":"1.5"})");
}

// A return needs both links on the line: the unit the quantity of 8 is counted in, and the invoice
// line it goes against. Here they appear as item_unit_id and origin_line_id, keys which the
// ordinary lines above do not have.
TEST(PurchaseBodies, AReturnLineKeepsItsUnitAndInvoiceLine) {
    PurchaseDraft draft = draftOf({{"8", "12.5", ""}});
    draft.lines[0].unitId = 31;
    draft.lines[0].originLineId = 901;
    draft.originType = "purchase_invoice";
    draft.originId = 44;
    const Json header = purchaseHeaderBody(draft);
    EXPECT_EQ(jsonField(header, "origin_id"), Json(44));
    EXPECT_EQ(purchaseLineInputs(draft)[0].toPurchaseJson().dump(),
              R"({"item_id":101,"qty":"8","item_unit_id":31,"unit_cost":"12.5","discount_percent":"0","origin_line_id":901})");
}

// The arguments are the invoice line's quantity, the same in base units, and the base units
// already returned. For 10, 120 and 24 a box is 120 / 10 = 12 pieces, so (120 − 24) / 12 = 8 boxes
// remain.
TEST(PurchaseReturns, WhatIsLeftIsInTheInvoiceLinesUnit) {
    // 10 boxes of 12, 24 pieces returned: 8 boxes left.
    EXPECT_DOUBLE_EQ(*returnableQty(10, 120, 24), 8);
    // Nothing left and more returned than bought both give no value, so a caller never gets 0 or a
    // negative quantity here.
    EXPECT_FALSE(returnableQty(10, 120, 120).has_value());
    EXPECT_FALSE(returnableQty(3, 3, 4).has_value());
    // Without a base quantity the ratio is 1.
    EXPECT_DOUBLE_EQ(*returnableQty(5, 0, -2), 2);
    // An item without units has no default. Below, units 6 and 7 both set the last flag and unit 5
    // does not; the answer is 6, the first flagged one in the list.
    rest::Item item;
    EXPECT_FALSE(defaultPurchaseUnit(item).has_value());
    item.units = {rest::ItemUnit{5, 1, "PCS", "قطعة"}, rest::ItemUnit{6, 4, "BOX", "كرتونة", 12, false, true},
                  rest::ItemUnit{7, 4, "BOX2", "كرتونة كبيرة", 24, false, true}};
    EXPECT_EQ(defaultPurchaseUnit(item), 6);
}

TEST(PurchaseLineErrors, StayWithTheirLineWhenOneAboveGoes) {
    const std::map<std::string, std::string> errors = {
        {"party_id", "p"}, {"lines.0.qty", "a"}, {"lines.1.unit_cost", "b"}, {"lines.2.qty", "c"}, {"lines.12.qty", "d"}, {"lines.x.qty", "e"}};
    const std::map<std::string, std::string> want = {
        {"party_id", "p"}, {"lines.0.qty", "a"}, {"lines.1.qty", "c"}, {"lines.11.qty", "d"}, {"lines.x.qty", "e"}};
    EXPECT_EQ(shiftedLineErrors(errors, 1), want);
    // The rest of the key keeps its leading dot, so "lines.", a new number and the rest join into
    // a valid key again. The two-digit number shows that the index is not read as a single
    // character.
    EXPECT_EQ(lineErrorKey("lines.12.qty"), (std::pair<int, std::string>{12, ".qty"}));
    EXPECT_FALSE(lineErrorKey("lines..qty").has_value());
    EXPECT_FALSE(lineErrorKey("notes").has_value());
}

// The name is trimmed and empty fields are left out, but the payment terms are sent even when
// unreadable, as 0. A new supplier has the one role "supplier".
TEST(SupplierBody, KeysInOrderAndTheRolesOfAnEdit) {
    SupplierEntry entry;
    entry.name = "  شركة الندى  ";
    entry.paymentTerms = "abc";
    EXPECT_EQ(supplierBody(entry).dump(), R"({"name":"شركة الندى","payment_terms_days":0,"is_active":true,"roles":["supplier"]})");
    entry.code = "S9";
    entry.mobile = "0599";
    entry.phone = "02";
    entry.taxNumber = "562";
    entry.paymentTerms = " 30 ";
    entry.notes = "x";
    entry.active = false;
    entry.alsoCustomer = true;
    EXPECT_EQ(supplierBody(entry).dump(),
              R"({"code":"S9","name":"شركة الندى","mobile":"0599","phone":"02","tax_number":"562","payment_terms_days":30,)"
              R"("notes":"x","is_active":false,"roles":["supplier","customer"]})");
    // A fraction is not cut to 12 but counts as unreadable and gives 0; Arabic digits are read.
    EXPECT_EQ(paymentTermsDays("12.5"), 0);
    EXPECT_EQ(paymentTermsDays("٤٥"), 45);
    // An edit keeps the roles the form does not show; only "customer" follows the switch.
    using Roles = std::vector<std::string>;
    // With the switch off "customer" is dropped; with it on, the old "customer" is taken out and
    // added again at the end, so it appears once. A party without "supplier" gets it in front of
    // the roles it had.
    EXPECT_EQ(supplierRoles({"supplier", "customer"}, false), Roles({"supplier"}));
    EXPECT_EQ(supplierRoles({"customer", "salesman", "supplier"}, true), Roles({"salesman", "supplier", "customer"}));
    EXPECT_EQ(supplierRoles({"salesman"}, false), Roles({"supplier", "salesman"}));
}

// Without a branch and an account the body has no keys for them; once the entry holds them they
// are sent back, so that saving an edit does not lose them.
TEST(WarehouseBody, SendsTheLinksItWasLoadedWith) {
    WarehouseEntry entry;
    entry.code = " WH3 ";
    entry.name = " التالف ";
    entry.type = "damaged";
    EXPECT_EQ(warehouseBody(entry).dump(), R"({"code":"WH3","name":"التالف","type":"damaged","is_default":false,"is_active":true})");
    entry.branchId = 4;
    entry.inventoryAccountId = 14;
    entry.isDefault = true;
    EXPECT_EQ(warehouseBody(entry).dump(),
              R"({"code":"WH3","name":"التالف","branch_id":4,"type":"damaged","inventory_account_id":14,"is_default":true,"is_active":true})");
}

}  // namespace

}  // namespace kelu
