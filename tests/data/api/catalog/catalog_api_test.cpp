// CatalogApi against the tenant stand-in: the requests it sends and how it reads the replies.
#include "data/api/endpoint_fixture.h"

#include "data/api/catalog/catalog_api.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Adds the catalog endpoints to the shared endpoint fixture. Tests either compare the requests
// sent with a table, or queue a reply and look at the model that comes out.
class CatalogApiTest : public EndpointFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because the client passed to CatalogApi below belongs to the
        // base fixture.
        EndpointFixture::SetUp();
        catalog = std::make_unique<CatalogApi>(v2);
    }

    std::unique_ptr<CatalogApi> catalog;
};

// Bodies the screens build (built outside the coroutines: GCC cannot take braced JSON inside
// a co_await expression).
Json itemBody() { return {{"name", "شاي"}, {"type", "stock"}, {"sale_price", 5}}; }
// A null parent is written out as JSON null and not left out, so the key must appear in the
// request as well.
Json groupBody() { return {{"name", "مشروبات"}, {"parent_id", nullptr}, {"is_active", true}}; }
Json listBody() { return {{"name", "جملة"}, {"currency", "ILS"}, {"tax_inclusive", true}}; }

// Shared by the create and toggle tests. The active flag is not set here, so the record's default
// of active is what the toggle turns to false.
rest::Promotion activePromotion() {
    rest::Promotion promotion;
    promotion.id = 15;
    promotion.name = "خصم الصيف";
    promotion.type = 9;
    promotion.x = 3;
    promotion.y = 10;
    // The time of day is dropped on sending: midnight on 5 March 2025 goes out as "2025-03-05".
    // The end date stays unset and goes out as null.
    promotion.fromDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    // Of these four fields only the first two are sent, as item_id 7 and set_no 2. The name is for
    // display and must not reach the server.
    promotion.items = {rest::PromotionItemRef{7, 2, std::string("shown only"), std::nullopt}};
    return promotion;
}

// The body expected from a toggle is the complete promotion with is_active turned to false, not a
// request holding just the flag. Fields that were never set, such as z and notes, appear as null.
const char *const kToggledPromotion =
    R"({"name":"خصم الصيف","type":9,"is_active":false,"priority":0,"x":3.0,"y":10.0,"z":null,)"
    R"("from_date":"2025-03-05","to_date":null,"all_items":false,"card_only":false,)"
    R"("exclude_other":false,"once_per_invoice":false,"count_per_invoice":0.0,"notes":null,)"
    R"("items":[{"item_id":7,"set_no":2}]})";

// One group that the server already knows, with ids, and one new group without any, so a single
// save covers both an edit and an addition.
std::vector<rest::OptionGroup> editedGroups() {
    rest::OptionGroup stored = rest::OptionGroup::blank();
    stored.id = 3;
    // The outer blanks here and in the label below are part of the test: the request must carry
    // both texts trimmed.
    stored.name = "  الحجم ";
    stored.values[0].id = 30;
    stored.values[0].label = " كبير ";
    stored.values[0].priceDelta = 2;
    // This value names a component item but no quantity, and the request then carries a quantity
    // of 1.0.
    stored.values[0].componentItemId = 88;
    rest::OptionGroup added = rest::OptionGroup::blank();
    added.name = "إضافات";
    added.selectionType = "multiple";
    added.maxSelect = 3;
    added.values[0].label = "جبنة";
    added.values[0].componentQty = 4;  // without a component item: not sent
    return {stored, added};
}

// The ids tell the two groups apart: the stored group and its value carry 3 and 30, while the new
// group has no id key at all. The second value was given a quantity of 4 without a component item,
// so both component fields go out as null.
const char *const kEditedGroups =
    R"({"groups":[{"id":3,"template_id":null,"name":"الحجم","selection_type":"single",)"
    R"("is_required":false,"min_select":0,"max_select":1,"is_active":true,"values":[)"
    R"({"id":30,"label":"كبير","price_delta":2.0,"component_item_id":88,"component_qty":1.0,)"
    R"("is_active":true}]},{"template_id":null,"name":"إضافات","selection_type":"multiple",)"
    R"("is_required":false,"min_select":0,"max_select":3,"is_active":true,"values":[)"
    R"({"label":"جبنة","price_delta":0.0,"component_item_id":null,"component_qty":null,)"
    R"("is_active":true}]}]})";

// The 4 given to blank comes out as the template's sort. The id and the count of linked items are
// set so the test can show that neither ends up in the body.
rest::OptionTemplate sizeTemplate() {
    rest::OptionTemplate result = rest::OptionTemplate::blank(4);
    result.id = 12;
    result.name = " الحجم";
    result.linkedItems = 9;
    result.values[0].label = "وسط";
    return result;
}

// Creating and replacing send this same body. The id appears only in the path of a replace, and
// the name has lost its leading blank.
const char *const kSizeTemplate =
    R"({"name":"الحجم","selection_type":"single","is_required":false,"min_select":0,)"
    R"("max_select":1,"sort":4,"is_active":true,"values":[{"label":"وسط","price_delta":0.0,)"
    R"("component_item_id":null,"component_qty":null,"is_active":true}]})";

// The query lives in this coroutine's frame, so it stays alive until the request is done. The
// result is thrown away and 0 returned, which gives calls with different reply types one common
// type for the tables below.
QCoro::Task<int> itemsWithEveryFilter(CatalogApi &api) {
    ItemListQuery query;
    query.q = QStringLiteral("شاي أخضر");
    query.groupId = 4;
    query.brandId = 2;
    query.type = QStringLiteral("service");
    query.parentId = 1;
    co_await api.items(3, query);
    co_return 0;
}

// The search text is present but empty here, which differs from leaving it unset. The expected
// query has no q at all, so both must be treated alike.
QCoro::Task<int> itemsWithEmptySearch(CatalogApi &api) {
    ItemListQuery query;
    query.q = QString();
    co_await api.items(1, query);
    co_return 0;
}

QCoro::Task<int> saveItemOptions(CatalogApi &api) {
    co_await api.saveItemOptions(21, editedGroups());
    co_return 0;
}

// The template itself holds id 12, yet the request must be a POST to the collection. The separate
// id argument decides between creating and replacing, not the id in the record.
QCoro::Task<int> createTemplate(CatalogApi &api) {
    co_await api.saveOptionTemplate(sizeTemplate(), std::nullopt);
    co_return 0;
}

QCoro::Task<int> replaceTemplate(CatalogApi &api) {
    co_await api.saveOptionTemplate(sizeTemplate(), std::int64_t{12});
    co_return 0;
}

// No group is given, so the request names the items and sends group_id as null.
QCoro::Task<int> applyToItems(CatalogApi &api) {
    std::vector<std::int64_t> items = {4, 5};
    co_await api.applyOptionTemplate(12, items);
    co_return 0;
}

// The reverse case: an empty item list still goes out as an empty array beside group_id 6, so the
// server gets both keys either way.
QCoro::Task<int> applyToGroup(CatalogApi &api) {
    co_await api.applyOptionTemplate(12, std::vector<std::int64_t>(), std::int64_t{6});
    co_return 0;
}

// The ids are out of numeric order on purpose. The list is the order of the board, so it has to
// arrive as 9, 3, 5.
QCoro::Task<int> saveBoard(CatalogApi &api) {
    std::vector<std::int64_t> items = {9, 3, 5};
    co_await api.saveQuickItems(items);
    co_return 0;
}

// Naming a user adds user_id to the body; without one the key is absent, not null.
QCoro::Task<int> saveBoardOfUser(CatalogApi &api) {
    std::vector<std::int64_t> items = {9};
    co_await api.saveQuickItems(items, std::int64_t{2});
    co_return 0;
}

// The rows are passed as a bare array, and the call wraps them under "rows". The price is text and
// has to stay text, so "12.5" is not turned into a number.
QCoro::Task<int> upsertPrices(CatalogApi &api) {
    Json rows = Json::parse(R"([{"item_id":1,"min_qty":1,"price":"12.5"}])");
    co_await api.upsertPriceListItems(3, rows);
    co_return 0;
}

// The list of values is a local that outlives the awaited call. Passing id 5 makes this a replace,
// sent as a PUT.
QCoro::Task<int> saveAttribute(CatalogApi &api) {
    const QStringList values = {QStringLiteral("S"), QStringLiteral("M")};
    co_await api.saveVariantAttribute(std::int64_t{5}, QStringLiteral("المقاس"), values);
    co_return 0;
}

// The caller hands over the record in its present state, and the call itself works out the
// opposite flag.
QCoro::Task<int> togglePromotion(CatalogApi &api) {
    co_await api.togglePromotion(activePromotion());
    co_return 0;
}

// The record has id 15, but the id argument is empty, so this is a create. The flag is sent as it
// stands, which is true.
QCoro::Task<int> createPromotion(CatalogApi &api) {
    co_await api.savePromotion(activePromotion().toPayload(), std::nullopt);
    co_return 0;
}

}  // namespace

TEST_F(CatalogApiTest, SendsItemAndLookupRequests) {
    // A row holds a label, the call, the method, the path, the query and the JSON body, with
    // nullopt where the row names no body. Queries are written readably, without escapes. Whole
    // quantities keep a decimal, so 2 is expected as qty=2.0, and an optional argument that is not
    // given leaves its parameter out.
    const std::vector<RequestCase<CatalogApi>> cases = {
        {"items without filters", itemsWithEmptySearch, "GET", "/items",
         "sort=name:asc&page=1&per_page=30", std::nullopt},
        {"items with every filter", itemsWithEveryFilter, "GET", "/items",
         "q=شاي أخضر&group_id=4&sort=name:asc&page=3&per_page=30&brand_id=2&type=service"
         "&parent_id=1",
         std::nullopt},
        {"item", ENDPOINT_CALL(CatalogApi, item(7)), "GET", "/items/7", "", std::nullopt},
        {"search", ENDPOINT_CALL(CatalogApi, searchItems(QStringLiteral("a&b=c"))), "GET",
         "/items/lookup", "q=a&b=c", std::nullopt},
        {"barcode", ENDPOINT_CALL(CatalogApi, lookupBarcode(QStringLiteral("6251234"))), "GET",
         "/items/lookup", "barcode=6251234", std::nullopt},
        {"barcode for a party and quantity",
         ENDPOINT_CALL(CatalogApi, lookupBarcode(QStringLiteral("62"), std::int64_t{3}, 2.0)),
         "GET", "/items/lookup", "barcode=62&party_id=3&qty=2.0", std::nullopt},
        {"price of one", ENDPOINT_CALL(CatalogApi, resolvePrice(7, std::nullopt, std::nullopt, 1)),
         "GET", "/prices/resolve", "item_id=7&qty=1.0&channel=admin&type=sales", std::nullopt},
        {"price for a unit and party",
         ENDPOINT_CALL(CatalogApi, resolvePrice(7, std::int64_t{70}, std::int64_t{3}, 2.5)), "GET",
         "/prices/resolve", "item_id=7&item_unit_id=70&qty=2.5&party_id=3&channel=admin&type=sales",
         std::nullopt},
        {"create item", ENDPOINT_CALL(CatalogApi, createItem(itemBody())),
         "POST", "/items", "", itemBody()},
        {"update item", ENDPOINT_CALL(CatalogApi, updateItem(7, itemBody())),
         "PUT", "/items/7", "", itemBody()},
        {"toggle item", ENDPOINT_CALL(CatalogApi, toggleItem(7)), "POST", "/items/7/toggle", "",
         std::nullopt},
        {"delete item image", ENDPOINT_CALL(CatalogApi, deleteItemImage(7)), "DELETE",
         "/items/7/image", "", std::nullopt},
    };
    expectRequests(*catalog, cases);
}

TEST_F(CatalogApiTest, SendsGroupUnitBrandAttributeAndTaxRequests) {
    // The save calls share one rule: without an id they POST to the collection, with one they PUT
    // to the path ending in that id. The id's place in the argument list differs, though: it comes
    // second in saveGroup, third in saveUnit and first in saveBrand.
    const std::vector<RequestCase<CatalogApi>> cases = {
        {"groups", ENDPOINT_CALL(CatalogApi, groups()), "GET", "/item-groups", "", std::nullopt},
        {"create group",
         ENDPOINT_CALL(CatalogApi, saveGroup(groupBody(), std::nullopt)),
         "POST", "/item-groups", "", groupBody()},
        {"replace group",
         ENDPOINT_CALL(CatalogApi, saveGroup(groupBody(), std::int64_t{4})),
         "PUT", "/item-groups/4", "", groupBody()},
        {"delete group", ENDPOINT_CALL(CatalogApi, deleteGroup(4)), "DELETE", "/item-groups/4", "",
         std::nullopt},
        {"delete group image", ENDPOINT_CALL(CatalogApi, deleteGroupImage(4)), "DELETE",
         "/item-groups/4/image", "", std::nullopt},
        {"units", ENDPOINT_CALL(CatalogApi, units()), "GET", "/units", "", std::nullopt},
        {"create unit",
         ENDPOINT_CALL(CatalogApi, saveUnit(QStringLiteral("KG"), 3, std::nullopt, QStringLiteral("كيلو"))),
         "POST", "/units", "", Json{{"code", "KG"}, {"name", "كيلو"}, {"decimal_places", 3}}},
        {"replace unit",
         ENDPOINT_CALL(CatalogApi, saveUnit(QStringLiteral("PC"), 0, std::int64_t{2}, QStringLiteral("حبة"))),
         "PUT", "/units/2", "", Json{{"code", "PC"}, {"name", "حبة"}, {"decimal_places", 0}}},
        {"delete unit", ENDPOINT_CALL(CatalogApi, deleteUnit(2)), "DELETE", "/units/2", "",
         std::nullopt},
        {"default units", ENDPOINT_CALL(CatalogApi, seedDefaultUnits()), "POST", "/units/defaults",
         "", std::nullopt},
        {"brands", ENDPOINT_CALL(CatalogApi, brands()), "GET", "/brands", "", std::nullopt},
        {"create brand", ENDPOINT_CALL(CatalogApi, saveBrand(std::nullopt, false, QStringLiteral("B"))),
         "POST", "/brands", "", Json{{"name", "B"}, {"is_active", false}}},
        {"replace brand", ENDPOINT_CALL(CatalogApi, saveBrand(std::int64_t{8}, true, QStringLiteral("B"))),
         "PUT", "/brands/8", "", Json{{"name", "B"}, {"is_active", true}}},
        {"delete brand", ENDPOINT_CALL(CatalogApi, deleteBrand(8)), "DELETE", "/brands/8", "",
         std::nullopt},
        {"variant attributes", ENDPOINT_CALL(CatalogApi, variantAttributes()), "GET",
         "/variant-attributes", "", std::nullopt},
        {"replace variant attribute", saveAttribute, "PUT", "/variant-attributes/5", "",
         Json{{"name", "المقاس"}, {"values", {"S", "M"}}}},
        {"delete variant attribute", ENDPOINT_CALL(CatalogApi, deleteVariantAttribute(5)),
         "DELETE", "/variant-attributes/5", "", std::nullopt},
        {"taxes", ENDPOINT_CALL(CatalogApi, taxes()), "GET", "/taxes", "", std::nullopt},
    };
    expectRequests(*catalog, cases);
}

TEST_F(CatalogApiTest, SendsPriceListQuickItemAndPromotionRequests) {
    // Two flags are written differently. Asking for unpriced items adds unpriced=1 and otherwise
    // adds nothing, while the promotion state has three cases: true, false, or no parameter when
    // it is not given. An empty search text adds no q. These lists ask for 50 rows a page, where
    // the item list asks for 30.
    const std::vector<RequestCase<CatalogApi>> cases = {
        {"price lists", ENDPOINT_CALL(CatalogApi, priceLists()), "GET", "/price-lists", "",
         std::nullopt},
        {"create price list",
         ENDPOINT_CALL(CatalogApi, savePriceList(listBody(), std::nullopt)),
         "POST", "/price-lists", "", listBody()},
        {"replace price list",
         ENDPOINT_CALL(CatalogApi, savePriceList(listBody(), std::int64_t{3})),
         "PUT", "/price-lists/3", "", listBody()},
        {"price list items, all",
         ENDPOINT_CALL(CatalogApi, priceListItems(3, 2, QString(), false)), "GET",
         "/price-lists/3/items", "page=2&per_page=50", std::nullopt},
        {"price list items, unpriced only",
         ENDPOINT_CALL(CatalogApi, priceListItems(3, 1, QStringLiteral("قهوة"), true)), "GET",
         "/price-lists/3/items", "q=قهوة&unpriced=1&page=1&per_page=50", std::nullopt},
        {"upsert prices", upsertPrices, "PUT", "/price-lists/3/items", "",
         Json::parse(R"({"rows":[{"item_id":1,"min_qty":1,"price":"12.5"}]})")},
        {"fill price list", ENDPOINT_CALL(CatalogApi, fillPriceList(3, 1)), "POST",
         "/price-lists/3/fill", "", Json{{"source_id", 1}}},
        {"quick items", ENDPOINT_CALL(CatalogApi, quickItems()), "GET", "/quick-items", "",
         std::nullopt},
        {"quick items of a user", ENDPOINT_CALL(CatalogApi, quickItems(std::int64_t{2})), "GET",
         "/quick-items", "user_id=2", std::nullopt},
        {"save board", saveBoard, "POST", "/quick-items", "", Json{{"items", {9, 3, 5}}}},
        {"save board of a user", saveBoardOfUser, "POST", "/quick-items", "",
         Json{{"user_id", 2}, {"items", {9}}}},
        {"promotions of any state",
         ENDPOINT_CALL(CatalogApi, promotions(std::nullopt, 1, QString())), "GET", "/promotions",
         "page=1&per_page=50", std::nullopt},
        {"inactive promotions of a type",
         ENDPOINT_CALL(CatalogApi, promotions(false, 2, QStringLiteral("x"), std::int64_t{9})),
         "GET", "/promotions", "q=x&type=9&is_active=false&page=2&per_page=50", std::nullopt},
        {"active promotions", ENDPOINT_CALL(CatalogApi, promotions(true, 1, QString())), "GET",
         "/promotions", "is_active=true&page=1&per_page=50", std::nullopt},
        {"promotion", ENDPOINT_CALL(CatalogApi, promotion(15)), "GET", "/promotions/15", "",
         std::nullopt},
        {"create promotion", createPromotion, "POST", "/promotions", "",
         [] {
             // A create sends the same fields as a toggle and differs only in the flag, so the
             // expected body is built from the toggle's text with is_active put back to true.
             Json body = Json::parse(kToggledPromotion);
             body["is_active"] = true;
             return body;
         }()},
        {"toggle promotion", togglePromotion, "PUT", "/promotions/15", "",
         Json::parse(kToggledPromotion)},
        {"delete promotion", ENDPOINT_CALL(CatalogApi, deletePromotion(15)), "DELETE",
         "/promotions/15", "", std::nullopt},
    };
    expectRequests(*catalog, cases);
}

TEST_F(CatalogApiTest, SendsRestaurantOptionRequests) {
    // The two template rows expect an identical body and differ in method and path. The two apply
    // rows use one path and differ only in which of items and group is filled.
    const std::vector<RequestCase<CatalogApi>> cases = {
        {"item options", ENDPOINT_CALL(CatalogApi, itemOptions(21)), "GET", "/rst/items/21/options",
         "", std::nullopt},
        {"save item options", saveItemOptions, "PUT", "/rst/items/21/options", "",
         Json::parse(kEditedGroups)},
        {"option templates", ENDPOINT_CALL(CatalogApi, optionTemplates()), "GET",
         "/rst/option-templates", "", std::nullopt},
        {"create template", createTemplate, "POST", "/rst/option-templates", "",
         Json::parse(kSizeTemplate)},
        {"replace template", replaceTemplate, "PUT", "/rst/option-templates/12", "",
         Json::parse(kSizeTemplate)},
        {"delete template", ENDPOINT_CALL(CatalogApi, deleteOptionTemplate(12)), "DELETE",
         "/rst/option-templates/12", "", std::nullopt},
        {"apply to items", applyToItems, "POST", "/rst/option-templates/12/apply", "",
         Json{{"item_ids", {4, 5}}, {"group_id", nullptr}}},
        {"apply to a group", applyToGroup, "POST", "/rst/option-templates/12/apply", "",
         Json{{"item_ids", Json::array()}, {"group_id", 6}}},
        {"sync template", ENDPOINT_CALL(CatalogApi, syncOptionTemplate(12)), "POST",
         "/rst/option-templates/12/sync", "", std::nullopt},
    };
    expectRequests(*catalog, cases);
}

TEST_F(CatalogApiTest, ReadsRepliesLeniently) {
    // A list whose data holds a number beside one object gives one model.
    answer("GET", QStringLiteral("/item-groups"),
           Json::parse(R"([5,{"id":4,"name":123,"image_url":"http://cdn.example.com/g.png"}])"));
    // The bare 5 in the list is skipped instead of failing the whole reply. The numeric name is
    // read as the text "123", the image address moves to https, and the missing active flag counts
    // as true.
    const auto groups = waitOutcome(catalog->groups());
    ASSERT_TRUE(groups.ok());
    ASSERT_EQ(groups.value->size(), 1u);
    EXPECT_EQ((*groups.value)[0].name, "123");
    EXPECT_EQ((*groups.value)[0].imageUrl, "https://cdn.example.com/g.png");
    EXPECT_TRUE((*groups.value)[0].isActive);

    // A record reply that is no object gives every default.
    answer("GET", QStringLiteral("/items/7"), Json("not an item"));
    // Text where an object belongs is still a successful outcome, and the result equals a freshly
    // made Item. Callers cannot take ok() as proof that the record was found in the reply.
    const auto item = waitOutcome(catalog->item(7));
    ASSERT_TRUE(item.ok());
    EXPECT_EQ(*item.value, rest::Item());

    // The lookup reply nests the item and its price under separate keys, so the id has to be read
    // one level down.
    answer("GET", QStringLiteral("/items/lookup"), {{"item", {{"id", 3}, {"name", "x"}}}, {"price", {{"price", 4}}}});
    const auto hit = waitOutcome(catalog->lookupBarcode(QStringLiteral("62")));
    ASSERT_TRUE(hit.ok());
    EXPECT_EQ(hit.value->item.id, 3);

    // The price comes as text with a thousands comma, so "1,250.5" must be read as 1250.5. No
    // currency is sent, which gives ILS.
    answer("GET", QStringLiteral("/prices/resolve"), {{"price", "1,250.5"}});
    const auto price = waitOutcome(catalog->resolvePrice(3, std::nullopt, std::nullopt, 1));
    ASSERT_TRUE(price.ok());
    EXPECT_DOUBLE_EQ(price.value->price, 1250.5);
    EXPECT_EQ(price.value->currency, "ILS");

    answer("GET", QStringLiteral("/taxes"),
           Json::parse(R"({"groups":[{"id":1,"name":"VAT","total_rate":"17","is_default":1}],
                           "taxes":[{"id":9}]})"));
    // Loose types again: the rate "17" is text and the default flag is the number 1, read as 17.0
    // and true.
    const auto taxes = waitOutcome(catalog->taxes());
    ASSERT_TRUE(taxes.ok());
    ASSERT_EQ(taxes.value->groups.size(), 1u);
    EXPECT_TRUE(taxes.value->groups[0].isDefault);
    EXPECT_DOUBLE_EQ(taxes.value->groups[0].totalRate, 17);

    // Counts: the number under the named key, 0 when absent or unreadable.
    answer("POST", QStringLiteral("/price-lists/3/fill"), {{"written", 42}});
    EXPECT_EQ(waitOutcome(catalog->fillPriceList(3, 1)).value, 42);
    // Text that is no number gives 0, and the call still counts as answered.
    answer("PUT", QStringLiteral("/price-lists/3/items"), {{"written", "many"}});
    EXPECT_EQ(waitOutcome(catalog->upsertPriceListItems(3, Json::array())).value, 0);
    // Text that does hold a number is converted, so "3" counts as 3.
    answer("POST", QStringLiteral("/rst/option-templates/12/apply"), {{"added", "3"}});
    EXPECT_EQ(waitOutcome(catalog->applyOptionTemplate(12, {1})).value, 3);
    // A null reply has no key to look under, which also gives 0.
    answer("POST", QStringLiteral("/rst/option-templates/12/sync"), Json());
    EXPECT_EQ(waitOutcome(catalog->syncOptionTemplate(12)).value, 0);

    // Saving a variant attribute answers with the whole list.
    answer("POST", QStringLiteral("/variant-attributes"),
           Json::parse(R"([{"id":1,"name":"اللون","values":[{"id":2,"value":"أحمر","sort":1}]},{"id":2}])"));
    const auto attributes =
        waitOutcome(catalog->saveVariantAttribute(std::nullopt, QStringLiteral("اللون"), {}));
    ASSERT_TRUE(attributes.ok());
    // The second entry has nothing but an id. It is still an object, so it becomes a model and is
    // not dropped as the bare number was in the group list.
    ASSERT_EQ(attributes.value->size(), 2u);
    EXPECT_EQ((*attributes.value)[0].values.at(0).value, "أحمر");

    answer("PUT", QStringLiteral("/rst/items/21/options"),
           Json::parse(R"([{"id":3,"name":"الحجم","values":[{"id":30,"label":"كبير"}]}])"));
    const auto stored = waitOutcome(catalog->saveItemOptions(21, editedGroups()));
    ASSERT_TRUE(stored.ok());
    // Two groups were sent but one came back, and the result must follow the reply, not what was
    // sent.
    ASSERT_EQ(stored.value->size(), 1u);
    // The reply leaves out the limit, so the model falls back to 1, one choice per group.
    EXPECT_EQ((*stored.value)[0].maxSelect, 1);
    EXPECT_EQ((*stored.value)[0].values.at(0).id, 30);

    // This reply is paged, so it is queued directly instead of through answer. The path then has
    // to be written in full, with the /api/v2 prefix.
    api.enqueue("GET", QStringLiteral("/api/v2/price-lists/3/items"),
                StandInReply::page(Json::parse(R"([{"item_id":1,"sku":"","price":null}])"), 1, 50,
                                   1, 1));
    const auto rows = waitOutcome(catalog->priceListItems(3, 1, QString(), false));
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value->data.size(), 1u);
    // An empty sku is treated as no sku, and a null price means the item has no price, which is
    // different from a price of 0.
    EXPECT_FALSE(rows.value->data[0].sku.has_value());
    EXPECT_FALSE(rows.value->data[0].price.has_value());
    // The quantity is missing from the row, and its default is 1, not 0.
    EXPECT_DOUBLE_EQ(rows.value->data[0].minQty, 1);
}

TEST_F(CatalogApiTest, UploadsImagesAsMultipartForms) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tea.png"));
    {
        // The inner block closes the file before the upload, so all its bytes are on disk when the
        // call opens it by path.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The hex escape ends at the P, which is no hex digit, so the data starts with one byte
        // 0x89 followed by the letters PNG.
        out.write("\x89PNG fake image bytes");
    }
    struct Case {
        const char *name;
        Json reply;
        std::optional<QString> expected;
    };
    // Plain http becomes https for a public host but stays for an address in the local network. A
    // reply without an address, or one that is not an object, gives no value and yet no error.
    const std::vector<Case> cases = {
        {"public http made https", {{"image_url", "http://cdn.example.com/i/7.png"}},
         QStringLiteral("https://cdn.example.com/i/7.png")},
        {"local host kept", {{"image_url", "http://192.168.1.20/i/7.png"}},
         QStringLiteral("http://192.168.1.20/i/7.png")},
        {"no address", Json::object(), std::nullopt},
        {"no object", Json::array({1}), std::nullopt},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // One answer is queued per row, just before the upload that uses it, so rows cannot take
        // each other's replies.
        answer("POST", QStringLiteral("/items/7/image"), row.reply);
        const auto outcome = waitOutcome(catalog->uploadItemImage(7, file));
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(*outcome.value, row.expected);
    }
    // This is the upload from the last row. All rows send the same form, so looking at one of them
    // is enough.
    const StandInRequest &request = api.requests().last();
    // Only the start is compared, because the header goes on with a boundary that differs between
    // requests. A missing header becomes empty text and fails the check.
    EXPECT_TRUE(request.header("Content-Type").value_or("").startsWith("multipart/form-data"));
    EXPECT_TRUE(request.body.contains("name=\"image\""));
    EXPECT_TRUE(request.body.contains("PNG fake image bytes"));

    // An address that is already https must come back unchanged, and the group upload has to use
    // its own path with the group's id.
    answer("POST", QStringLiteral("/item-groups/4/image"), {{"image_url", "https://x.example/g.png"}});
    EXPECT_EQ(waitOutcome(catalog->uploadGroupImage(4, file)).value,
              std::optional<QString>(QStringLiteral("https://x.example/g.png")));
    EXPECT_EQ(api.requests().last().path, QStringLiteral("/api/v2/item-groups/4/image"));
}

TEST_F(CatalogApiTest, TwoClicksCarryTwoKeys) {
    answerEverything(Json::object());
    ASSERT_TRUE(waitOutcome(catalog->toggleItem(7)).ok());
    // The key is copied before the second call, because lastRequest then describes the newer
    // request.
    const auto first = lastRequest().idempotencyKey;
    ASSERT_TRUE(waitOutcome(catalog->toggleItem(7)).ok());
    const auto second = lastRequest().idempotencyKey;
    // Both keys must be present before they are compared; two missing ones would otherwise be
    // dereferenced below.
    ASSERT_TRUE(first && second);
    // Two separate calls are two separate wishes, so they need different keys. With one shared key
    // a server could take the second toggle for a repeat of the first and ignore it.
    EXPECT_NE(*first, *second);
}

TEST_F(CatalogApiTest, PassesServerErrorsOnUnchanged) {
    api.enqueue("GET", QStringLiteral("/api/v2/items/lookup"),
                StandInReply::error(404, QStringLiteral("ERR_BARCODE_NOT_FOUND")));
    const auto outcome = waitOutcome(catalog->lookupBarcode(QStringLiteral("000")));
    // The failure arrives as a value inside the outcome, not as an exception leaving waitOutcome.
    // It is asserted first because the lines below dereference it.
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->statusCode(), 404);
    EXPECT_EQ(outcome.apiError->message(), QStringLiteral("الباركود غير موجود."));
}

}  // namespace kelu
