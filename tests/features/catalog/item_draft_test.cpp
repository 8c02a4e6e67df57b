// The product form's body: which prices go (a new item's filled fields, an edited item's typed
// ones in the order typed, a field emptied as null, the single sale price without a qualifying
// list), the units without the base unit or a unit, the barcodes without blanks and with one
// primary, the code only when given, and the ids of a stored item kept even when the loaded
// lookups do not hold them. Also the qualifying lists and the number display.
#include "features/catalog/item_draft.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using features::catalog::ItemBarcodeRow;
using features::catalog::ItemDraft;
using features::catalog::ItemPriceField;
using features::catalog::ItemUnitRow;

rest::PriceList list(std::int64_t id, const char *type, bool active, bool isDefault, std::optional<std::int64_t> parent = {}) {
    rest::PriceList out;
    out.id = id;
    out.type = type;
    out.isActive = active;
    out.isDefault = isDefault;
    out.parentId = parent;
    return out;
}

TEST(ItemDraftTest, QualifyingListsAreActiveIndependentSalesListsDefaultsFirst) {
    const std::vector<rest::PriceList> lists = {list(1, "sales", true, false), list(2, "purchase", true, true),
                                                list(3, "sales", false, true), list(4, "sales", true, true),
                                                list(5, "sales", true, false, 1), list(6, "sales", true, false)};
    std::vector<std::int64_t> ids;
    for (const rest::PriceList &each : features::catalog::qualifyingLists(lists)) ids.push_back(each.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 1, 6}));
}

TEST(ItemDraftTest, ANewItemSendsItsFilledPricesUnitsAndBarcodesInTheDocumentedOrder) {
    ItemDraft draft;
    draft.name = "  شاي الوادي  ";
    draft.nameEn = "   ";
    draft.baseUnitId = 1;
    draft.groupId = 7;
    draft.prices = {ItemPriceField{10, "12.5"}, ItemPriceField{11, ""}, ItemPriceField{12, "9"}};
    draft.units = {ItemUnitRow{4, "12", true, false}, ItemUnitRow{std::nullopt, "3", false, false}, ItemUnitRow{1, "2", false, true},
                   ItemUnitRow{5, "x", false, false}};
    draft.barcodes = {ItemBarcodeRow{"  ", std::nullopt, true}, ItemBarcodeRow{" 7290001 ", std::nullopt, false},
                      ItemBarcodeRow{"7290012", 4, false}};
    features::catalog::markFirstPrimary(draft);
    const Json body = features::catalog::itemBody(draft);
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "name_en", "type", "group_id", "brand_id", "base_unit_id", "tax_group_id",
                                              "cost_method", "track_stock", "allow_negative_stock", "min_stock", "max_stock",
                                              "reorder_qty", "description", "is_active", "is_sellable", "is_purchasable", "units",
                                              "barcodes", "prices"}));
    EXPECT_EQ(body["name"], "شاي الوادي");
    EXPECT_TRUE(body["name_en"].is_null());
    EXPECT_EQ(body["prices"], Json::parse(R"([{"price_list_id":10,"price":12.5},{"price_list_id":12,"price":9.0}])"));
    // No unit, the base unit: left out; a factor that does not read: 1.
    EXPECT_EQ(body["units"], Json::parse(R"([{"unit_id":4,"factor":12.0,"is_default_sales":true,"is_default_purchase":false},
                                             {"unit_id":5,"factor":1,"is_default_sales":false,"is_default_purchase":false}])"));
    // The blank row is dropped and does not count as the primary one: the first real barcode is.
    EXPECT_EQ(body["barcodes"], Json::parse(R"([{"barcode":"7290001","is_primary":true},
                                                {"barcode":"7290012","unit_id":4,"is_primary":false}])"));
    EXPECT_FALSE(body.contains("sku"));
    EXPECT_FALSE(body.contains("sale_price"));
}

TEST(ItemDraftTest, AnEditedItemSendsOnlyTheTypedListsInTheOrderFirstTyped) {
    ItemDraft draft;
    draft.editing = true;
    draft.name = "x";
    draft.sku = " IT7 ";
    draft.prices = {ItemPriceField{10, "12.5"}, ItemPriceField{11, ""}, ItemPriceField{12, "9"}};
    EXPECT_EQ(features::catalog::itemBody(draft)["prices"], Json::array());
    features::catalog::notePriceEdit(draft, 11);
    features::catalog::notePriceEdit(draft, 10);
    features::catalog::notePriceEdit(draft, 11);
    const Json body = features::catalog::itemBody(draft);
    EXPECT_EQ(body["prices"], Json::parse(R"([{"price_list_id":11,"price":null},{"price_list_id":10,"price":12.5}])"));
    EXPECT_EQ(body["sku"], "IT7");
}

TEST(ItemDraftTest, WithoutAQualifyingListOnlyATypedSalePriceIsSent) {
    ItemDraft draft;
    draft.name = "x";
    EXPECT_FALSE(features::catalog::itemBody(draft).contains("sale_price"));
    EXPECT_FALSE(features::catalog::itemBody(draft).contains("prices"));
    draft.salePrice = "4.75";
    EXPECT_EQ(features::catalog::itemBody(draft)["sale_price"], 4.75);
    EXPECT_FALSE(features::catalog::itemBody(draft).contains("prices"));
}

TEST(ItemDraftTest, AStoredItemKeepsIdsTheLookupsDoNotHoldAndShowsNumbersWithoutTrailingZeros) {
    rest::Item item;
    item.name = "زيت";
    item.groupId = 404;
    item.brandId = 405;
    item.taxGroupId = 406;
    item.baseUnitId = 1;
    item.minStock = 5.0;
    item.prices = {{10, 12.750}, {99, 3}};
    rest::ItemUnit base;
    base.unitId = 1;
    rest::ItemUnit box;
    box.unitId = 4;
    box.factor = 12;
    box.isDefaultSales = true;
    item.units = {base, box};
    ItemDraft draft;
    draft.prices = {ItemPriceField{10, ""}};
    features::catalog::applyItem(draft, item);
    EXPECT_EQ(draft.minStock, "5");
    EXPECT_EQ(draft.prices.front().text, "12.75");
    ASSERT_EQ(draft.units.size(), 1u);
    EXPECT_EQ(draft.units.front().factor, "12");
    // No barcode stored: one empty primary row.
    ASSERT_EQ(draft.barcodes.size(), 1u);
    EXPECT_TRUE(draft.barcodes.front().isPrimary);
    const Json body = features::catalog::itemBody(draft);
    EXPECT_EQ(body["group_id"], 404);
    EXPECT_EQ(body["brand_id"], 405);
    EXPECT_EQ(body["tax_group_id"], 406);
    EXPECT_EQ(features::catalog::draftNumberText(0.1234567), "0.123457");
}

TEST(ItemDraftTest, NumbersArePlainDecimals) {
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"12.5", 12.5}, {" 3 ", 3.0}, {"1.2.3", std::nullopt},
                 {"12,5", std::nullopt}, {"1e3", std::nullopt}, {"-2", -2.0}, {"abc", std::nullopt}};
    for (const auto &each : cases) EXPECT_EQ(features::catalog::draftNumber(each.text), each.value) << each.text;
}

}  // namespace

}  // namespace kelu
