// Reading a product straight from its element's text gives what the tree gives, whatever the
// element's spelling and shape.
#include "data/repositories/catalog_item_reader.h"
#include "data/v2/streamed_envelope.h"

#include "support/generated_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelu {

namespace {

// Holds CatalogItemReader, which reads a product directly from JSON text, to the result of parsing
// the text into a tree and mapping it with CatalogMapping. The comparison goes field by field, so
// a failure names the field, and the trace shows the text. Valid texts go through expectAsTheTree,
// which reads each one both into a fresh product and into one already filled. Malformed or too
// deeply nested texts have no tree to compare with and must throw StreamedEnvelope::Unreadable
// instead.
void expectSame(const std::optional<CatalogProduct> &read, const std::optional<CatalogProduct> &tree, const std::string &text) {
    SCOPED_TRACE(text);
    ASSERT_EQ(read.has_value(), tree.has_value());
    // Past the assertion both sides are present or both are empty; two empty ones agree, and the
    // dereferences below need a value.
    if (!read) return;
    EXPECT_EQ(read->id, tree->id);
    EXPECT_EQ(read->name, tree->name);
    EXPECT_EQ(read->nameEn, tree->nameEn);
    EXPECT_EQ(read->nameHe, tree->nameHe);
    EXPECT_EQ(read->barcode, tree->barcode);
    EXPECT_EQ(read->altBarcodes, tree->altBarcodes);
    EXPECT_EQ(read->unit, tree->unit);
    EXPECT_EQ(read->unitEn, tree->unitEn);
    // Compared exactly, not within a tolerance: the two ways must round a decimal to the same
    // double.
    EXPECT_EQ(read->salePrice, tree->salePrice);
    EXPECT_EQ(read->thumbnail, tree->thumbnail);
    EXPECT_EQ(read->groupId, tree->groupId);
    EXPECT_EQ(read->taxRate, tree->taxRate);
    EXPECT_EQ(read->trackStock, tree->trackStock);
    // Kept JSON is compared as text, so a different spelling of the same number, such as 1.50
    // against 1.5, counts as a difference.
    EXPECT_EQ(read->unitsJson, tree->unitsJson);
    EXPECT_EQ(read->pricesJson, tree->pricesJson);
    EXPECT_EQ(read->listPrices, tree->listPrices);
}

// Takes valid JSON only, since the expected product comes from parsing the same text. A text may
// still yield no product, and then both overloads of the reader must say so: the first with an
// empty optional, the second by returning false.
void expectAsTheTree(const std::string &text) {
    const std::optional<CatalogProduct> tree = CatalogMapping::product(Json::parse(text));
    expectSame(CatalogItemReader::product(text), tree, text);
    // Read into a product that held another, with every field set: nothing of it stays.
    std::optional<CatalogProduct> used = CatalogItemReader::product(
        R"({"id":"old","name":"قديم","name_en":"Old","name_he":"ישן","group_id":9,"tax_rate":16,"track_stock":false,)"
        R"("image_url":"https://cdn.example.com/old-item-with-a-long-name.png","barcodes":[{"barcode":"O1"},{"barcode":"O2"}],)"
        R"("units":[{"id":1,"name":"كرتونة","code":"CTN","is_default_sales":true}],"prices":[{"min_qty":1,"price":99.5}],)"
        R"("list_prices":[{"price_list_id":8,"price":90},{"price_list_id":9,"price":80}]})");
    // Makes sure the old product really holds the optional fields; if they were empty to begin
    // with, a reader that forgets to clear them would go unnoticed.
    ASSERT_TRUE(used && used->nameHe && used->altBarcodes && used->unitEn && used->thumbnail && used->groupId);
    const bool found = CatalogItemReader::product(text, *used);
    // When no product was found, what is left in the reused object is not looked at; the false
    // result alone must match the empty tree result.
    expectSame(found ? used : std::nullopt, tree, text + " (into a product used before)");
}

}  // namespace

// Lists no expected values: the tree mapping is the measure, so a new spelling is covered by
// adding its text. A change of the mapping's rules has to be made in the reader too, or the two
// part here.
TEST(CatalogItemReader, ReadsAsTheTreeWhateverTheSpelling) {
    const char *const texts[] = {
        // The server's own form.
        R"({"id":7,"name":"صنف","name_en":"Item","name_he":null,"group_id":3,"tax_rate":17,"track_stock":false,"image_url":"http://cdn.example.com/7.png","barcodes":[{"barcode":"7290001","item_unit_id":70},{"barcode":"B7","item_unit_id":null}],"units":[{"id":70,"name":"حبة","code":"PCS","factor":1,"is_default_sales":true}],"prices":[{"min_qty":1,"price":12.5,"item_unit_id":null},{"min_qty":12,"price":12.0,"item_unit_id":null}],"list_prices":[{"price_list_id":2,"min_qty":1,"price":10.5,"item_unit_id":null},{"price_list_id":3,"min_qty":6,"price":9,"item_unit_id":null},{"price_list_id":2,"min_qty":0,"price":11}]})",
        // Blanks, numbers spelled otherwise, escapes: the texts kept are the writer's.
        R"( { "id" : "8" , "units" : [ {"id": 80, "name": "box"} ], "prices": [{"min_qty": 1, "price": 1.50}] } )",
        R"({"id":9,"units":[{"id":90,"factor":1e2}],"prices":[{"price":-0}],"list_prices":[{"price_list_id":2,"price":1E1}]})",
        R"({"id":10,"name":"a\"b\\c\/d\u00e9\ud83d\ude00\n","units":[{"id":1,"name":"q\"uote"}],"prices":[{"note":"\u0001","price":2}]})",
        R"({"id":25,"name":"\u00e9t\u00e9 \ud83d\ude00 \/","units":[{"id":1,"name":"q\"uote\\"}],"prices":[{"price":2.25,"note":"\b\f\r"}]})",
        R"({"id":11,"units":[{"id":1,"name":"tab\there"}],"prices":[{"note":"line\nbreak","price":3}],"image_url":"https:\/\/x.example\/a.png"})",
        // Repeated keys: the later value counts, and a repeated key inside a kept text.
        R"({"id":1,"id":12,"name":"old","name":"new","units":[{"id":1,"id":2}],"prices":[{"price":1,"price":2}]})",
        R"({"id":13,"barcodes":[{"barcode":"X","item_unit_id":5}],"barcodes":[{"barcode":"Y","item_unit_id":5}],"units":[{"id":5}]})",
        // Shapes: units that carry barcodes already, units and entries that are no objects,
        // lists that are no lists, values of other kinds.
        R"({"id":14,"units":[{"id":1,"barcodes":["old"],"name":"u"}],"barcodes":[{"barcode":"N","item_unit_id":1}]})",
        R"({"id":15,"units":[3,{"id":1}],"prices":[7,{"price":2}],"barcodes":[null,{"barcode":"Z"}]})",
        R"({"id":16,"units":{"id":1},"prices":"none","list_prices":5,"barcodes":"no"})",
        R"({"id":17,"units":[],"prices":[],"list_prices":[{"price_list_id":"2","price":"4.5"}]})",
        R"({"id":18,"units":[{}],"barcodes":[{"barcode":123,"item_unit_id":null},{"barcode":1.5},{"barcode":true}]})",
        R"({"id":19,"name":{"ar":"x"},"tax_rate":"17","track_stock":"yes","group_id":"4","units":[{"id":"1","is_default_sales":"1","name":5}]})",
        R"({"id":20,"units":[{"id":1,"name":"first"},{"id":2,"name":"default","is_default_sales":1}],"extra":{"deep":[[{"a":[1,2,{"b":null}]}]]}})",
        R"({"id":21,"group_id":18446744073709551616,"tax_rate":-9223372036854775809,"prices":[{"price":1e300}]})",
        R"({"id":22,"prices":[{"price":123456789012345678}],"list_prices":[{"price_list_id":2,"price":0.1},{"price_list_id":2,"price":5e-324}]})",
        // Decimals in the writer's spelling and out of it: halves and whole numbers a double
        // holds exactly, others it only comes near, long ones, tiny ones, signs and exponents.
        R"({"id":26,"units":[{"id":1,"factor":0.5}],"prices":[{"min_qty":0.5,"price":10.5},{"min_qty":110.0,"price":0.25},{"min_qty":1200.0,"price":0.001}],"list_prices":[{"price_list_id":2,"price":123456789012345.0},{"price_list_id":3,"price":1234567890123456.0},{"price_list_id":4,"price":-7.75},{"price_list_id":5,"price":12.99},{"price_list_id":6,"price":0.0001},{"price_list_id":7,"price":1e-05}]})",
        R"({"id":27,"units":[{"id":1,"factor":2.50}],"prices":[{"price":10.50},{"price":110.00},{"price":0.0},{"price":-0.0},{"price":1.0e1},{"price":0.00001}]})",
        R"({"id":28,"prices":[{"price":100000000000000000000.0},{"price":9007199254740993.0},{"price":2.675},{"price":0.30000000000000004},{"price":5e-1},{"price":-0.5},{"price":1.25E+2}]})",
        R"({"id":29,"units":[{"id":1,"factor":1e+16}],"prices":[{"price":1e+16},{"price":1e16},{"price":1.5e15},{"price":999999999999999.9},{"price":0.000122070312}]})",
        R"({"id":30,"list_prices":[{"price_list_id":2,"price":3.0517578125e-05},{"price_list_id":2,"price":0.000030517578125},{"price_list_id":3,"price":1125899906842624.0},{"price_list_id":3,"price":112589990684262.5}]})",
        // Integers above the signed range count as the largest one.
        R"({"id":31,"group_id":18446744073709551615,"units":[{"id":18446744073709551615,"name":"big"},{"id":9223372036854775808}],"barcodes":[{"barcode":"M","item_unit_id":9223372036854775807},{"barcode":"N","item_unit_id":-9223372036854775808}],"list_prices":[{"price_list_id":9223372036854775808,"price":1},{"price_list_id":9223372036854775807,"price":2}]})",
        R"({"id":23,"barcodes":[{"barcode":"a\"b","item_unit_id":1},{"barcode":"c"},{"barcode":"d\\e"}],"units":[{"id":1}]})",
        R"({"id":24,"image_url":"javascript:void","name_en":"","name_he":""})",
        // Every kind of value where another is expected.
        R"({"id":-3,"group_id":4.0,"tax_rate":true,"track_stock":0,"name_en":12.5,"name_he":false,"barcodes":[{"barcode":-7,"item_unit_id":-1}],"units":[{"id":-1,"is_default_sales":null,"name":"\u0041b","code":true}],"prices":[{"min_qty":"2","price":false,"item_unit_id":0},{"min_qty":1.5,"price":-2}],"list_prices":[{"price_list_id":-2,"price":"x"},{"price_list_id":2.0,"price":1}]})",
        R"({"id":2.5,"track_stock":null,"group_id":true,"tax_rate":null,"image_url":7})", R"({"id":true})", R"({"id":"\u0037"})",
        // No id: no product.
        R"({"name":"nameless"})", R"({"id":""})", R"({"id":null,"units":[{"id":1}]})", R"([1,2])", R"("x")", R"(null)",
    };
    for (const char *text : texts) expectAsTheTree(text);

    // Adds whole generated items to the hand-written oddities, so the usual combinations of
    // members are compared as well.
    const GeneratedCatalog catalog{.products = 60, .priceLists = 4};
    for (int n = 1; n <= catalog.products; ++n) {
        expectAsTheTree(catalog.item(n).dump());
        // The indented form puts line breaks and blanks between the tokens of the same item.
        expectAsTheTree(catalog.item(n).dump(2));
    }
}

// Malformed text must throw, unlike valid JSON without an id, which quietly gives no product. The
// cases cover structure (a cut string, stray or missing commas, trailing text), number spelling
// (01, 1.), bad escapes, raw control characters and broken UTF-8. 1e400 is well-formed but exceeds
// the range of a double, and is refused even inside prices.
TEST(CatalogItemReader, TextThatIsNoJsonIsUnreadable) {
    for (const std::string text :
         {R"({"id":1,"name":"cut)", R"({"id":1,})", R"({"id":1 "name":"x"})", R"({"id":01})", R"({"id":1.})",
          R"({"id":"bad escape \q"})", R"({"id":"lone \udc00"})", "{\"id\":\"raw\ncontrol\"}", "{\"id\":\"\xC3\x28\"}",
          "{\"id\":\"\xED\xA0\x80\"}", R"({"id":1}x)", R"({"id":tru})", R"({"id":1,"prices":[{"price":1e400}]})", "", "abc"}) {
        EXPECT_THROW(CatalogItemReader::product(text), StreamedEnvelope::Unreadable) << text;
    }
}

// Checks the depth limit from both sides at each place where the reader handles a value: exactly
// at the limit it must agree with the tree, and one level more must throw. A member the product
// does not use is included, because skipping a value has to count its levels too.
TEST(CatalogItemReader, AnItemNestedDeeperThanTheLimitIsUnreadableAtEveryMember) {
    // Builds that many arrays inside one another: nested(2) is "[[]]".
    const auto nested = [](int levels) { return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']'); };
    const int limit = StreamedEnvelope::kMaxElementDepth;
    // Each member the product is read from, with a value `levels` deep counted from the item.
    const std::function<std::string(const std::string &)> members[] = {
        [](const std::string &v) { return R"({"id":)" + v + "}"; },
        [](const std::string &v) { return R"({"id":"1","name":)" + v + "}"; },
        [](const std::string &v) { return R"({"id":"1","units":[{"id":1,"name":)" + v + "}]}"; },
        [](const std::string &v) { return R"({"id":"1","prices":[{"min_qty":1,"price":)" + v + "}]}"; },
        [](const std::string &v) { return R"({"id":"1","list_prices":[{"price_list_id":2,"price":)" + v + "}]}"; },
        [](const std::string &v) { return R"({"id":"1","other":)" + v + "}"; },
    };
    // Must stay in the order of `members`. A value directly in the item has one level around it,
    // the item's object; one inside units, prices or list_prices has three: the item, the list and
    // the entry.
    const int inside[] = {1, 1, 3, 3, 3, 1};  // levels around the value
    for (std::size_t m = 0; m < std::size(members); ++m) {
        SCOPED_TRACE(members[m]("[]"));
        // For a unit's name that is limit - 3 arrays plus the 3 levels around them, which makes
        // exactly the limit.
        expectAsTheTree(members[m](nested(limit - inside[m])));
        EXPECT_THROW(CatalogItemReader::product(members[m](nested(limit - inside[m] + 1))), StreamedEnvelope::Unreadable);
        // A million levels would exhaust the stack of a reader that recursed first and counted
        // later, so the refusal has to come on the way down.
        EXPECT_THROW(CatalogItemReader::product(members[m](nested(1'000'000))), StreamedEnvelope::Unreadable);
    }
}

}  // namespace kelu
