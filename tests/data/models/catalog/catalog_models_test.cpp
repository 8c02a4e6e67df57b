// The catalog models: defaults, lenient readings, round trips and the promotion payload.
#include "data/models/model_test_support.h"

#include "data/models/catalog/brand.h"
#include "data/models/catalog/item.h"
#include "data/models/catalog/item_group.h"
#include "data/models/catalog/item_lookup_hit.h"
#include "data/models/catalog/price_list.h"
#include "data/models/catalog/price_list_item.h"
#include "data/models/catalog/promotion.h"
#include "data/models/catalog/quick_item.h"
#include "data/models/catalog/resolved_price.h"
#include "data/models/catalog/tax_catalog.h"
#include "data/models/catalog/unit.h"
#include "data/models/catalog/variant_attribute.h"

#include <gtest/gtest.h>

namespace kelu {

using namespace rest;

namespace {

// Feeds JSON to the catalog models' fromJson and checks the fields they hold or the JSON they
// write back. Two full samples, an item and a promotion, serve the round trips, and the promotion
// also serves the payload check; smaller inline texts cover missing, null and badly typed values.
// Several tests are tables of cases run in a loop, and a failure there names its row. The tests
// share no changing state, so they can run in any order.
const char *const kFullItem = R"({
    "id":7,"sku":"TEA-1","name":"شاي","name_en":"Tea","type":"stock","group_id":4,
    "group_name":"مشروبات","brand_id":null,"base_unit_id":1,
    "base_unit":{"id":1,"code":"PC","name":"حبة","decimal_places":0},"tax_group_id":2,
    "tax_rate":17.0,"cost_method":"fifo","track_stock":true,"allow_negative_stock":false,
    "min_stock":5.0,"max_stock":null,"reorder_qty":12.0,"last_purchase_cost":3.25,
    "description":null,"image_url":"https://cdn.example.com/7.png",
    "prices":[{"price_list_id":1,"price":5.0},{"price_list_id":2,"price":4.5}],
    "is_active":true,"is_sellable":true,"is_purchasable":false,
    "units":[{"id":70,"unit_id":1,"code":"PC","name":"حبة","factor":1.0,
              "is_default_sales":true,"is_default_purchase":false},
             {"id":71,"unit_id":3,"code":"BOX","name":"علبة","factor":12.0,
              "is_default_sales":false,"is_default_purchase":true}],
    "barcodes":[{"id":1,"barcode":"6251","unit_id":null,"is_primary":false},
                {"id":2,"barcode":"6252","unit_id":3,"is_primary":true}]})";

// The payload test removes the id from this text and expects toPayload to write exactly the rest,
// so a key added here must be one the model writes too.
const char *const kFullPromotion = R"({
    "id":15,"name":"باقة","type":9,"is_active":false,"priority":2,"x":3.0,"y":10.0,"z":null,
    "from_date":"2025-03-05","to_date":"2025-12-31","all_items":false,"card_only":true,
    "exclude_other":true,"once_per_invoice":false,"count_per_invoice":2.0,"notes":"n",
    "items":[{"item_id":7,"set_no":1},{"item_id":8,"set_no":2}]})";

}  // namespace

// The comparison is of written text and not of values, so it also fixes the kind of each number: a
// decimal field must come out as 0.0 and a whole one as 0.
TEST(CatalogModels, EmptyObjectsReadAsTheDefaults) {
    struct Case {
        const char *model;
        std::string written;
        const char *expected;
    };
    // Not every default is zero or empty. A unit's factor and a price row's min_qty start at 1.0,
    // a promotion's type at 4 and its item's set_no at 1, a currency at ILS, and is_active at
    // true. Fields that can be unknown are written as null, not left out.
    const std::vector<Case> cases = {
        {"Item", defaultsText<Item>(), R"({
            "id":0,"sku":"","name":"","name_en":null,"type":"stock","group_id":null,
            "group_name":null,"brand_id":null,"base_unit_id":null,"base_unit":null,
            "tax_group_id":null,"tax_rate":0.0,"cost_method":"average","track_stock":true,
            "allow_negative_stock":null,"min_stock":null,"max_stock":null,"reorder_qty":null,
            "last_purchase_cost":0.0,"description":null,"image_url":null,"prices":[],
            "is_active":true,"is_sellable":true,"is_purchasable":true,"units":[],
            "barcodes":[]})"},
        {"ItemUnit", defaultsText<ItemUnit>(), R"({"id":0,"unit_id":0,"code":"","name":"",
            "factor":1.0,"is_default_sales":false,"is_default_purchase":false})"},
        {"ItemBarcode", defaultsText<ItemBarcode>(),
         R"({"id":0,"barcode":"","unit_id":null,"is_primary":false})"},
        {"ItemLookupHit", defaultsText<ItemLookupHit>(),
         nullptr},  // the item's own defaults, checked below
        {"ResolvedPrice", defaultsText<ResolvedPrice>(), R"({"price":0.0,"currency":"ILS"})"},
        {"ItemGroup", defaultsText<ItemGroup>(), R"({"id":0,"name":"","image_url":null,
            "parent_id":null,"code":null,"name_en":null,"sort":0,"default_tax_group_id":null,
            "is_active":true,"children_count":0,"items_count":0})"},
        {"Unit", defaultsText<Unit>(), R"({"id":0,"code":"","name":"","decimal_places":2})"},
        {"Brand", defaultsText<Brand>(), R"({"id":0,"name":"","is_active":true})"},
        {"VariantAttribute", defaultsText<VariantAttribute>(),
         R"({"id":0,"name":"","values":[]})"},
        {"TaxCatalog", defaultsText<TaxCatalog>(), R"({"groups":[]})"},
        {"TaxGroup", defaultsText<TaxGroup>(),
         R"({"id":0,"name":"","is_default":false,"total_rate":0.0})"},
        {"PriceList", defaultsText<PriceList>(), R"({"id":0,"name":"","currency":"ILS",
            "tax_inclusive":false,"type":"sales","parent_id":null,
            "parent_adjustment_percent":null,"max_discount_percent":null,"is_default":false,
            "is_active":true,"items_count":null})"},
        {"PriceListItem", defaultsText<PriceListItem>(), R"({"item_id":0,"sku":null,
            "item_name":null,"min_qty":1.0,"price":null,"has_variants":false,
            "is_variant":false,"inherited_price":null})"},
        {"QuickItem", defaultsText<QuickItem>(), R"({"id":0,"item_id":0})"},
        {"Promotion", defaultsText<rest::Promotion>(), R"({"id":0,"name":"","type":4,
            "is_active":true,"priority":0,"x":0.0,"y":null,"z":null,"from_date":null,
            "to_date":null,"all_items":false,"card_only":false,"exclude_other":false,
            "once_per_invoice":false,"count_per_invoice":0.0,"notes":null,"items":[]})"},
        {"PromotionItemRef", defaultsText<PromotionItemRef>(), R"({"item_id":0,"set_no":1})"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.model);
        // The ItemLookupHit row carries no expected text, and a null pointer must not reach
        // compact.
        if (row.expected) {
            EXPECT_EQ(row.written, compact(row.expected));
        }
    }
    // An item that is not an object, here the number 5, reads as a default Item and does not fail.
    EXPECT_EQ(ItemLookupHit::fromJson(Json::parse(R"({"item":5})")).item, Item());
}

TEST(CatalogModels, RoundTripsKeepKeysOrderAndNumberKinds) {
    // The sample lists its prices by ascending price_list_id, 1 then 2, which is the order of the
    // map the item holds them in.
    expectRoundTrip<Item>(kFullItem);
    expectRoundTrip<ItemGroup>(R"({"id":4,"name":"مشروبات","image_url":null,"parent_id":1,
        "code":"DR","name_en":"Drinks","sort":3,"default_tax_group_id":2,"is_active":false,
        "children_count":2,"items_count":40})");
    // The value "12" is text that looks like a number; it has to come back in quotes.
    expectRoundTrip<VariantAttribute>(
        R"({"id":1,"name":"اللون","values":[{"id":2,"value":"أحمر"},{"id":3,"value":"12"}]})");
    expectRoundTrip<TaxCatalog>(
        R"({"groups":[{"id":1,"name":"VAT","is_default":true,"total_rate":17.0}]})");
    // Covers a negative adjustment, and -5.0 and 12.0 must keep their decimal point while
    // items_count stays a plain 12.
    expectRoundTrip<PriceList>(R"({"id":3,"name":"جملة","currency":"USD","tax_inclusive":true,
        "type":"purchase","parent_id":1,"parent_adjustment_percent":-5.0,
        "max_discount_percent":12.0,"is_default":false,"is_active":true,"items_count":12})");
    expectRoundTrip<PriceListItem>(R"({"item_id":1,"sku":"A","item_name":"x","min_qty":12.0,
        "price":12.0,"has_variants":true,"is_variant":false,"inherited_price":11.5})");
    expectRoundTrip<QuickItem>(R"({"id":4,"item_id":9})");
    expectRoundTrip<ResolvedPrice>(R"({"price":12.0,"currency":"JOD"})");
    expectRoundTrip<rest::Promotion>(kFullPromotion);
    const Item item = Item::fromJson(Json::parse(kFullItem));
    // Compares by value after a second reading, so a field that toJson lost or changed shows up as
    // a difference between the two items.
    EXPECT_EQ(Item::fromJson(item.toJson()), item);
}

TEST(CatalogModels, ItemFlagsAndNullsReadLeniently) {
    struct Case {
        const char *json;
        // Three states: a missing or null flag stays unset and is not the same as an explicit
        // false.
        std::optional<bool> allowNegative;
        bool trackStock;
        bool sellable;
    };
    // A missing flag takes its default, which is true for track_stock and is_sellable. One that is
    // present but means nothing, such as "maybe" or an empty list, reads as false instead. Text is
    // matched without regard to case or surrounding spaces, so " YES " is true, and the numbers 1
    // and 0 work as well.
    const std::vector<Case> cases = {
        {R"({"allow_negative_stock":null})", std::nullopt, true, true},
        {R"({})", std::nullopt, true, true},
        {R"({"allow_negative_stock":"no","track_stock":"0"})", false, false, true},
        {R"({"allow_negative_stock":1,"track_stock":" YES ","is_sellable":0})", true, true, false},
        {R"({"allow_negative_stock":"true","track_stock":[],"is_sellable":"maybe"})", true, false,
         false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.json);
        const Item item = Item::fromJson(Json::parse(row.json));
        EXPECT_EQ(item.allowNegativeStock, row.allowNegative);
        EXPECT_EQ(item.trackStock, row.trackStock);
        EXPECT_EQ(item.isSellable, row.sellable);
    }

    // One object with many faults at once: each bad field must fall back on its own without
    // spoiling the others or making the whole reading fail.
    const Item item = Item::fromJson(Json::parse(R"({
        "name":123,"sku":"","base_unit":7,"base_unit_id":"3","image_url":"http://cdn.example.com/a.png",
        "prices":[{"price_list_id":2,"price":"1,250.5"},"junk",{"price_list_id":2,"price":3}],
        "units":[{"id":1}],"barcodes":{"id":1}})"));
    EXPECT_EQ(item.name, "123");
    EXPECT_EQ(item.sku, "");
    // The number 7 is no unit object, so the unit is left out, while base_unit_id is still read
    // from the text "3".
    EXPECT_FALSE(item.baseUnit.has_value());
    EXPECT_EQ(item.baseUnitId, 3);
    // A plain http picture address is rewritten to https.
    EXPECT_EQ(item.imageUrl, "https://cdn.example.com/a.png");
    // The "junk" entry is skipped, and of two prices for list 2 the later one wins: 1250.5 is
    // replaced by 3.
    EXPECT_EQ(item.prices, (std::map<std::int64_t, double>{{2, 3.0}}));
    ASSERT_EQ(item.units.size(), 1u);
    EXPECT_DOUBLE_EQ(item.units[0].factor, 1);
    // A single object where a list belongs is not taken as a list of one; it gives no barcodes.
    EXPECT_TRUE(item.barcodes.empty());

    // The same text price without the later duplicate, since the map above no longer shows it: the
    // thousands comma is dropped and "1,250.5" reads as 1250.5.
    EXPECT_EQ(Item::fromJson(Json::parse(R"({"prices":[{"price_list_id":2,"price":"1,250.5"}]})")).prices,
              (std::map<std::int64_t, double>{{2, 1250.5}}));
    EXPECT_TRUE(Item::fromJson(Json::parse(R"({"prices":{"price_list_id":2,"price":3}})")).prices.empty());
    // An empty code is none in a price list row and an empty text in an item.
    EXPECT_FALSE(PriceListItem::fromJson(Json::parse(R"({"sku":""})")).sku.has_value());
}

TEST(CatalogModels, PrimaryBarcodePrefersTheFlaggedOne) {
    struct Case {
        const char *barcodes;
        std::optional<std::string> primary;
    };
    // The flag beats the position, so B wins over an unflagged A. With no flag the first barcode
    // is used, with two flags the first flagged one, and with no barcodes there is no primary. The
    // last row also shows that a flag of 1 counts as true.
    const std::vector<Case> cases = {
        {R"([])", std::nullopt},
        {R"([{"barcode":"A"},{"barcode":"B","is_primary":true}])", "B"},
        {R"([{"barcode":"A"},{"barcode":"B"}])", "A"},
        {R"([{"barcode":"A","is_primary":1},{"barcode":"B","is_primary":true}])", "A"},
    };
    for (const Case &row : cases) {
        // Only the barcodes are given; the item's other fields fall back to their defaults and
        // play no part.
        Json json = Json::object();
        json["barcodes"] = Json::parse(row.barcodes);
        EXPECT_EQ(Item::fromJson(json).primaryBarcode(), row.primary) << row.barcodes;
    }
}

TEST(CatalogModels, PromotionPayloadAndLabels) {
    const rest::Promotion promotion = rest::Promotion::fromJson(Json::parse(kFullPromotion));
    Json expected = Json::parse(kFullPromotion);
    // The payload is the full JSON without the id, so the remaining text must match exactly.
    expected.erase("id");
    EXPECT_EQ(promotion.toPayload().dump(), expected.dump());

    // No dates: both written as JSON null; a date with a time writes its own calendar day.
    rest::Promotion open;
    // Half past eleven at night would turn into 6 March if the time were moved to a zone further
    // east before the day was taken.
    open.fromDate = QDateTime(QDate(2025, 3, 5), QTime(23, 30));
    EXPECT_EQ(open.toPayload()["from_date"], "2025-03-05");
    EXPECT_TRUE(open.toPayload()["to_date"].is_null());
    EXPECT_TRUE(rest::Promotion().toPayload()["from_date"].is_null());
    rest::Promotion early;
    early.fromDate = QDateTime(QDate(987, 1, 2), QTime(0, 0));
    // The year is padded to four digits, so 987 is written as 0987.
    EXPECT_EQ(early.toPayload()["from_date"], "0987-01-02");

    struct LabelCase {
        std::int64_t type;
        const char *label;
    };
    // Types 2, 4 and 9 have labels of their own; 7 stands for the types without one and gets the
    // general word.
    for (const LabelCase &row : std::vector<LabelCase>{{2, "خصم عند بلوغ قيمة الفاتورة"},
                                                       {4, "خصم على أصناف"},
                                                       {9, "باقة (كمية بسعر)"},
                                                       {7, "عرض"}}) {
        rest::Promotion typed;
        typed.type = row.type;
        EXPECT_EQ(typed.typeLabel(), row.label) << row.type;
    }
}

TEST(CatalogModels, ItemReferencesSendOnlyTheItemAndSet) {
    // With no set_no the reference falls into set 1. The name and sku are read for display, but
    // toJson leaves them out.
    const PromotionItemRef ref =
        PromotionItemRef::fromJson(Json::parse(R"({"item_id":7,"name":"شاي","sku":"T"})"));
    EXPECT_EQ(ref.setNo, 1);
    EXPECT_EQ(ref.name, "شاي");
    EXPECT_EQ(ref.toJson().dump(), compact(R"({"item_id":7,"set_no":1})"));

    Item item;
    // Deliberately different from the reference's item id 7, so the test would notice if withItem
    // took over the id as well.
    item.id = 99;
    item.name = "قهوة";
    item.sku = "C-1";
    // withItem returns a reference that takes only the name and sku from the item; the item id 7
    // and the set 3 stay as they were.
    const PromotionItemRef shown = PromotionItemRef{7, 3, std::nullopt, std::nullopt}.withItem(item);
    EXPECT_EQ(shown.itemId, 7);
    EXPECT_EQ(shown.setNo, 3);
    EXPECT_EQ(shown.name, "قهوة");
    EXPECT_EQ(shown.sku, "C-1");
}

}  // namespace kelu
