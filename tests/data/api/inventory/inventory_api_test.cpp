// InventoryApi against the tenant stand-in: the requests it sends, how it reads the replies,
// and the round trips of the inventory models.
#include "data/api/endpoint_fixture.h"
#include "data/api/model_round_trip.h"

#include "data/api/inventory/inventory_api.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Google Test builds a new fixture object for each test, so each one starts with its own endpoint
// and signed-in client.
class InventoryApiTest : public EndpointFixture {
protected:
    // The base SetUp has to run first because it creates v2. Before that call v2 is an empty
    // pointer, and the endpoint would be built on nothing.
    void SetUp() override {
        EndpointFixture::SetUp();
        inventory = std::make_unique<InventoryApi>(v2);
    }

    // As a member of the derived class it is destroyed before the base's members, so v2 still
    // exists while the endpoint goes away.
    std::unique_ptr<InventoryApi> inventory;
};

// Serves both as the argument of saveWarehouse and as the body expected on the wire, so the rows
// check that the body passes through unchanged, key order included. Each inner pair starts with a
// string, which makes the braces build an object and not an array.
const Json kWarehouseBody = {
    {"code", "W1"}, {"name", "الرئيسي"}, {"type", "shop"}, {"is_default", false}, {"is_active", true}};

// Also both input and expected body. The explicit nulls matter: a save that dropped "notes" or
// "item_unit_id" would dump to a different text and fail the row.
const Json kTransferBody = Json::parse(R"({"document_date":"2025-02-01","from_warehouse_id":1,
    "to_warehouse_id":2,"notes":null,"lines":[{"item_id":5,"item_unit_id":null,"qty":2.5}]})");

QCoro::Task<int> receiveTwoLines(InventoryApi &api) {
    std::vector<std::pair<std::int64_t, double>> received;
    received.emplace_back(11, 2.5);
    received.emplace_back(10, 1);
    co_await api.receiveTransfer(7, std::move(received));
    co_return 0;
}

// Covers the combinations of count and cost. Item 5 has both and sends 4.0 with 1.25. Item 6 has a
// null count, which is still sent as null, so an item without a count keeps its entry.
QCoro::Task<int> enterThreeCounts(InventoryApi &api) {
    std::vector<std::pair<std::int64_t, std::optional<double>>> counted;
    counted.emplace_back(5, 4.0);
    counted.emplace_back(6, std::nullopt);
    // Item 7 has no entry in costs at all, which must give the same result as the null cost of
    // item 6: an entry without "unit_cost".
    counted.emplace_back(7, 2.5);
    std::map<std::int64_t, std::optional<double>> costs;
    costs[5] = 1.25;
    costs[6] = std::nullopt;  // a null cost sends no "unit_cost"
    costs[99] = 3;            // an item that is not counted sends nothing
    co_await api.enterCounts(3, std::move(counted), std::move(costs));
    co_return 0;
}

// Sets each filter that the query can carry. The expected text fixes their order: the item first,
// then warehouse, dates and kind, with the page last.
QCoro::Task<int> movesWithEveryFilter(InventoryApi &api) {
    StockMoveFilter filter;
    filter.warehouseId = 2;
    filter.from = QDate(2025, 2, 1);
    filter.to = QDate(2025, 2, 28);
    filter.kind = QStringLiteral("transfer_in");
    // The first number is the item and the second the page: item_id=5 and page=3 in the query. The
    // filter is a local of this coroutine, so it lives until the awaited call has finished.
    co_await api.moves(5, 3, filter);
    co_return 0;
}

// The search text has a space and letters outside ASCII, so the row also shows that encoding it
// for the URL loses nothing once the query is decoded again.
QCoro::Task<int> balancesWithEveryFilter(InventoryApi &api) {
    StockBalanceFilter filter;
    filter.warehouseId = 3;
    filter.itemId = 5;
    filter.groupId = 6;
    filter.q = QStringLiteral("زيت زيتون");
    // true becomes nonzero=true and 2 becomes page=2. Both follow the filters in the query,
    // although they come before the filter in the call.
    co_await api.balances(true, 2, filter);
    co_return 0;
}

// A search that is set but empty must leave "q" out altogether. The row expects the same query as
// the call without a filter, not one with a bare "q=".
QCoro::Task<int> balancesWithEmptySearch(InventoryApi &api) {
    StockBalanceFilter filter;
    filter.q = QString();
    co_await api.balances(false, 1, filter);
    co_return 0;
}

}  // namespace

// Every row is answered with an empty object as data, also the calls that read a list. They must
// still succeed, so the table also shows that a reply of the wrong shape is no error.
TEST_F(InventoryApiTest, SendsEachOperationAsItsRequest) {
    // The last column tells no body from an empty one: std::nullopt expects no bytes at all, as
    // for postTransfer, while Json::object() expects the text {}, as for receiving no lines.
    // Queries are compared as text, so the order of their entries counts. The lambdas of
    // ENDPOINT_CALL capture nothing, so their arguments must be literals or constants of the
    // namespace, not locals of this test.
    const std::vector<RequestCase<InventoryApi>> cases = {
        {"warehouses", ENDPOINT_CALL(InventoryApi, warehouses()), "GET", "/warehouses", "",
         std::nullopt},
        {"new warehouse", ENDPOINT_CALL(InventoryApi, saveWarehouse(kWarehouseBody, std::nullopt)),
         "POST", "/warehouses", "", kWarehouseBody},
        {"changed warehouse",
         ENDPOINT_CALL(InventoryApi, saveWarehouse(kWarehouseBody, std::int64_t{4})), "PUT",
         "/warehouses/4", "", kWarehouseBody},
        {"balances with the flag off still send it", ENDPOINT_CALL(InventoryApi, balances(false, 1)),
         "GET", "/stock/balances", "nonzero=false&page=1&per_page=50", std::nullopt},
        {"balances with an empty search", balancesWithEmptySearch, "GET", "/stock/balances",
         "nonzero=false&page=1&per_page=50", std::nullopt},
        {"balances with every filter", balancesWithEveryFilter, "GET", "/stock/balances",
         "warehouse_id=3&item_id=5&group_id=6&q=زيت زيتون&nonzero=true&page=2&per_page=50",
         std::nullopt},
        {"stock of an item", ENDPOINT_CALL(InventoryApi, itemStock(9)), "GET", "/items/9/stock", "",
         std::nullopt},
        {"moves without dates", ENDPOINT_CALL(InventoryApi, moves(5, 1)), "GET", "/stock/moves",
         "item_id=5&page=1&per_page=50", std::nullopt},
        {"moves with every filter", movesWithEveryFilter, "GET", "/stock/moves",
         "item_id=5&warehouse_id=2&from=2025-02-01&to=2025-02-28&kind=transfer_in&page=3"
         "&per_page=50",
         std::nullopt},
        {"move kinds", ENDPOINT_CALL(InventoryApi, moveKinds()), "GET", "/stock/kinds", "",
         std::nullopt},
        {"transfers", ENDPOINT_CALL(InventoryApi, transfers(1)), "GET", "/stock-transfers",
         "page=1&per_page=50", std::nullopt},
        {"transfers with status and dates",
         ENDPOINT_CALL(InventoryApi, transfers(2, QStringLiteral("posted"), QDate(2025, 1, 1),
                                               QDate(2025, 1, 31))),
         "GET", "/stock-transfers", "status=posted&from=2025-01-01&to=2025-01-31&page=2&per_page=50",
         std::nullopt},
        {"transfer", ENDPOINT_CALL(InventoryApi, transfer(7)), "GET", "/stock-transfers/7", "",
         std::nullopt},
        {"new transfer", ENDPOINT_CALL(InventoryApi, saveTransfer(kTransferBody, std::nullopt)),
         "POST", "/stock-transfers", "", kTransferBody},
        {"changed transfer",
         ENDPOINT_CALL(InventoryApi, saveTransfer(kTransferBody, std::int64_t{7})), "PUT",
         "/stock-transfers/7", "", kTransferBody},
        {"post transfer", ENDPOINT_CALL(InventoryApi, postTransfer(7)), "POST",
         "/stock-transfers/7/post", "", std::nullopt},
        {"receive lines in the order given", receiveTwoLines, "POST", "/stock-transfers/7/receive",
         "",
         Json::parse(R"({"lines":[{"line_id":11,"qty_base":2.5},{"line_id":10,"qty_base":1.0}]})")},
        {"receive nothing posts an empty object",
         ENDPOINT_CALL(InventoryApi, receiveTransfer(7, {})), "POST", "/stock-transfers/7/receive",
         "", Json::object()},
        {"cancel transfer", ENDPOINT_CALL(InventoryApi, cancelDoc(7, QStringLiteral("خطأ"))),
         "POST", "/stock-transfers/7/cancel", "", Json{{"reason", "خطأ"}}},
        {"counts ask for 30 a page", ENDPOINT_CALL(InventoryApi, counts(1)), "GET", "/stock-counts",
         "page=1&per_page=30", std::nullopt},
        {"counts of a status", ENDPOINT_CALL(InventoryApi, counts(2, QStringLiteral("draft"))),
         "GET", "/stock-counts", "status=draft&page=2&per_page=30", std::nullopt},
        {"count", ENDPOINT_CALL(InventoryApi, count(3)), "GET", "/stock-counts/3", "",
         std::nullopt},
        {"new count of a whole warehouse",
         ENDPOINT_CALL(InventoryApi, saveCount(QStringLiteral("2025-03-01"), 2)), "POST",
         "/stock-counts", "",
         Json::parse(R"({"document_date":"2025-03-01","warehouse_id":2,"scope":"full",
                         "uncounted_policy":"ignore"})")},
        {"freeze count", ENDPOINT_CALL(InventoryApi, freezeCount(3)), "POST",
         "/stock-counts/3/freeze", "", std::nullopt},
        {"enter counts", enterThreeCounts, "PUT", "/stock-counts/3/lines", "",
         Json::parse(R"({"counts":[{"item_id":5,"counted_qty":4.0,"unit_cost":1.25},
                                   {"item_id":6,"counted_qty":null},
                                   {"item_id":7,"counted_qty":2.5}]})")},
        {"post count", ENDPOINT_CALL(InventoryApi, postCount(3)), "POST", "/stock-counts/3/post",
         "", std::nullopt},
        {"valuation of every warehouse", ENDPOINT_CALL(InventoryApi, valuation()), "GET",
         "/stock/reports/valuation", "", std::nullopt},
        {"valuation of one warehouse", ENDPOINT_CALL(InventoryApi, valuation(std::int64_t{2})),
         "GET", "/stock/reports/valuation", "warehouse_id=2", std::nullopt},
        {"below minimum", ENDPOINT_CALL(InventoryApi, belowMin()), "GET",
         "/stock/reports/below-min", "", std::nullopt},
        {"below minimum in one warehouse", ENDPOINT_CALL(InventoryApi, belowMin(std::int64_t{2})),
         "GET", "/stock/reports/below-min", "warehouse_id=2", std::nullopt},
    };
    // The request log is cleared before each row and must then hold exactly one request, so a call
    // that sends a second one fails. No path here ends in "/image", so each POST and PUT row must
    // carry an idempotency key. A failed ASSERT ends the table at that row, and the rows after it
    // do not run.
    expectRequests(*inventory, cases);
}

// Each step queues its reply before making the call that reads it. The replies leave out keys or
// give them odd types, to fix what the models make of them.
TEST_F(InventoryApiTest, ReadsRepliesWithTheirDefaults) {
    // Three elements go in and two come out: "junk" is no object and is skipped without failing
    // the list.
    answer("GET", QStringLiteral("/warehouses"),
           Json::parse(R"([{"id":1,"code":"W1","name":"x"},"junk",
                           {"id":2,"type":"transit","is_active":0,"is_default":"yes"}])"));
    const auto warehouses = waitOutcome(inventory->warehouses());
    ASSERT_TRUE(warehouses.ok());
    // Stops the test here if the size is wrong, since the lines below index into the list.
    ASSERT_EQ(warehouses.value->size(), 2u);
    // The first warehouse has neither type nor flags. A missing type reads as "main", and the
    // flags have opposite defaults: active is true, default is false.
    EXPECT_EQ((*warehouses.value)[0].type, "main");
    EXPECT_TRUE((*warehouses.value)[0].isActive);
    EXPECT_FALSE((*warehouses.value)[0].isDefault);
    EXPECT_FALSE((*warehouses.value)[0].branchId.has_value());
    EXPECT_EQ((*warehouses.value)[1].type, "transit");
    // Flags need not be JSON booleans: the number 0 reads as false and the text "yes" as true.
    EXPECT_FALSE((*warehouses.value)[1].isActive);
    EXPECT_TRUE((*warehouses.value)[1].isDefault);

    // A count from a list reply: the number of lines without the lines.
    api.enqueue("GET", QStringLiteral("/api/v2/stock-counts"),
                StandInReply::page(Json::parse(R"([{"id":3,"lines_count":"12","frozen_at":null}])"),
                                   1, 30, 1, 1));
    // A paged call returns its rows in data, next to the paging, while warehouses() returns the
    // list itself.
    const auto counts = waitOutcome(inventory->counts(1));
    ASSERT_TRUE(counts.ok());
    ASSERT_EQ(counts.value->data.size(), 1u);
    const rest::StockCountDoc &listed = counts.value->data[0];
    // The count arrives as the text "12" and is read as a number. It comes from its own key and
    // not from the size of lines, which is empty here.
    EXPECT_EQ(listed.linesCount, 12);
    EXPECT_TRUE(listed.lines.empty());
    EXPECT_EQ(listed.status, "draft");
    EXPECT_FALSE(listed.frozenAt.has_value());

    // Balances: amounts as texts with thousands separators, a bad number 0.
    api.enqueue("GET", QStringLiteral("/api/v2/stock/balances"),
                StandInReply::page(Json::parse(R"([{"item_id":"5","qty":"1,250.5","avg_cost":"x",
                                                    "total_value":10,"warehouse_id":2}])"),
                                   1, 50, 1, 1));
    const auto balances = waitOutcome(inventory->balances(true, 1));
    ASSERT_TRUE(balances.ok());
    ASSERT_EQ(balances.value->data.size(), 1u);
    // Ids are read as leniently as amounts: the text "5" gives 5.
    EXPECT_EQ(balances.value->data[0].itemId, 5);
    EXPECT_DOUBLE_EQ(balances.value->data[0].qty, 1250.5);
    EXPECT_DOUBLE_EQ(balances.value->data[0].avgCost, 0);
    EXPECT_DOUBLE_EQ(balances.value->data[0].totalValue, 10);

    // A transfer whose data is no object reads as a draft with every default.
    answer("GET", QStringLiteral("/stock-transfers/7"), Json::array({1, 2}));
    const auto transfer = waitOutcome(inventory->transfer(7));
    ASSERT_TRUE(transfer.ok());
    // Compares with a default-constructed document. This alone would pass whatever the default
    // status is, so the next check names it.
    EXPECT_EQ(*transfer.value, rest::StockTransferDoc());
    EXPECT_EQ(transfer.value->status, "draft");

    // The opposite case, a filled transfer. The element 7 among the lines is skipped, which leaves
    // one line.
    answer("GET", QStringLiteral("/stock-transfers/8"),
           Json::parse(R"({"id":8,"status":"posted","in_transit":true,"document_date":"2025-02-01",
                           "lines":[{"id":11,"item_id":5,"qty":"2","qty_base":24,
                                     "received_qty_base":null,"unit_cost":3},7]})"));
    const auto posted = waitOutcome(inventory->transfer(8));
    ASSERT_TRUE(posted.ok());
    EXPECT_TRUE(posted.value->inTransit);
    ASSERT_TRUE(posted.value->documentDate.has_value());
    // The field holds more than a day, so only its date part is compared with the day that was
    // sent.
    EXPECT_EQ(posted.value->documentDate->date(), QDate(2025, 2, 1));
    ASSERT_EQ(posted.value->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(posted.value->lines[0].qtyBase, 24);
    // A null quantity reads as 0, while a missing unit id stays without a value: amounts have a
    // number to fall back on, optional ids do not.
    EXPECT_DOUBLE_EQ(posted.value->lines[0].receivedQtyBase, 0);
    EXPECT_FALSE(posted.value->lines[0].itemUnitId.has_value());
}

// Covers calls that return one value or a plain list taken from the reply, each with a usable
// reply and most with an unusable one too.
TEST_F(InventoryApiTest, ReadsKindsCountsAndStatuses) {
    // The kinds are the text forms of the elements, whatever their type.
    answer("GET", QStringLiteral("/stock/kinds"), Json::parse(R"([1,"sale",2.5,true])"));
    const auto kinds = waitOutcome(inventory->moveKinds());
    ASSERT_TRUE(kinds.ok());
    EXPECT_EQ(*kinds.value, (QStringList{"1", "sale", "2.5", "true"}));
    // An object in place of the array gives an empty list, not its keys or values.
    answer("GET", QStringLiteral("/stock/kinds"), {{"sale", 1}});
    EXPECT_TRUE(waitOutcome(inventory->moveKinds()).value->isEmpty());

    // The result is the number under "written" in the reply, not the number of counts passed in:
    // the call passes none and still returns 2.
    answer("PUT", QStringLiteral("/stock-counts/3/lines"), {{"written", 2}});
    EXPECT_EQ(waitOutcome(inventory->enterCounts(3, {})).value, 2);
    // Data that is no object has no "written", so the result is 0 and the call still succeeds. A
    // queued reply serves one call, hence a new one before each.
    answer("PUT", QStringLiteral("/stock-counts/3/lines"), "done");
    EXPECT_EQ(waitOutcome(inventory->enterCounts(3, {})).value, 0);

    // Cancelling returns the status the server reports. Without one in the reply, as in the next
    // case, the result is an empty text and not an assumed "cancelled".
    answer("POST", QStringLiteral("/stock-transfers/7/cancel"), {{"status", "cancelled"}});
    EXPECT_EQ(waitOutcome(inventory->cancelDoc(7, QStringLiteral("x"))).value,
              QStringLiteral("cancelled"));
    answer("POST", QStringLiteral("/stock-transfers/7/cancel"), Json::object());
    EXPECT_EQ(waitOutcome(inventory->cancelDoc(7, QStringLiteral("x"))).value, QString());

    // The difference is read as sent and not worked out: stock value 1000 less the missing ledger
    // value, read as 0, would be 1000, but -3 is expected.
    answer("GET", QStringLiteral("/stock/reports/valuation"),
           Json::parse(R"({"rows":[{"item_id":5,"qty":2}],"stock_value":"1,000","difference":-3})"));
    const auto valuation = waitOutcome(inventory->valuation());
    ASSERT_TRUE(valuation.ok());
    ASSERT_EQ(valuation.value->rows.size(), 1u);
    EXPECT_DOUBLE_EQ(valuation.value->stockValue, 1000);
    EXPECT_DOUBLE_EQ(valuation.value->ledgerValue, 0);
    EXPECT_DOUBLE_EQ(valuation.value->difference, -3);
}

// A refused call ends with apiError set. The code must arrive exactly as queued, and the message
// is compared as the full text a user would read.
TEST_F(InventoryApiTest, PassesServerErrorsOnUnchanged) {
    api.enqueue("POST", QStringLiteral("/api/v2/stock-counts/3/post"),
                StandInReply::error(422, QStringLiteral("ERR_COUNT_NOT_FROZEN")));
    const auto outcome = waitOutcome(inventory->postCount(3));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->code(), QStringLiteral("ERR_COUNT_NOT_FROZEN"));
    EXPECT_EQ(outcome.apiError->message(),
              QStringLiteral("ثبّت الجرد أولاً قبل إدخال العد أو الترحيل."));
}

TEST(InventoryModels, RoundTripKeepsKeysAndNumbers) {
    // roundTripOf is instantiated per model, which lets rows of different types share one table. A
    // new field in a model belongs in its text here as well.
    expectRoundTrips({
        {"warehouse", roundTripOf<rest::Warehouse>,
         R"({"id":1,"code":"W1","name":"الرئيسي","branch_id":2,"type":"shop",
             "inventory_account_id":null,"is_default":true,"is_active":false})"},
        {"stock balance", roundTripOf<rest::StockBalance>,
         R"({"item_id":5,"sku":"A-1","name":"x","warehouse":"W","warehouse_code":"W1",
             "qty":12.0,"avg_cost":1.5,"total_value":18.0})"},
        {"item warehouse stock", roundTripOf<rest::ItemWarehouseStock>,
         R"({"code":"W1","name":"W","qty":-2.5,"total_value":0.0})"},
        {"stock move", roundTripOf<rest::StockMove>,
         R"({"id":9,"move_date":"2025-02-01","qty":-1.0,"unit_cost":2.25,"balance_qty_after":4.0,
             "kind":"sale","source_type":"sales_invoice","source_id":70})"},
        {"transfer", roundTripOf<rest::StockTransferDoc>,
         R"({"id":7,"number":"TR-7","status":"posted","document_date":"2025-02-01",
             "from_warehouse_id":1,"to_warehouse_id":2,"in_transit":true,
             "received_at":"2025-02-03T08:30:00Z","notes":null,"posted_at":null,
             "cancel_reason":null,
             "lines":[{"id":11,"item_id":5,"item_unit_id":3,"qty":2.0,"qty_base":24.0,
                       "received_qty_base":12.0,"notes":"n"}]})"},
        {"count", roundTripOf<rest::StockCountDoc>,
         R"({"id":3,"number":"SC-3","status":"draft","document_date":null,"warehouse_id":2,
             "frozen_at":"2025-03-01T10:00:00Z","lines_count":null,
             "lines":[{"id":1,"item_id":5,"item_name":null,"system_qty":10.0,
                       "counted_qty":null,"diff_qty":0.0,"unit_cost":1.5}]})"},
        {"valuation", roundTripOf<rest::StockValuation>,
         R"({"rows":[{"item_id":5,"name":"x","warehouse":"W","qty":2.0,"avg_cost":1.0,
                      "total_value":2.0}],
             "stock_value":2.0,"ledger_value":3.0,"difference":-1.0})"},
        {"below minimum", roundTripOf<rest::BelowMinRow>,
         R"({"item_id":5,"sku":"A-1","name":"x","qty":1.0,"min_qty":5.0})"},
    });
}

}  // namespace kelu
