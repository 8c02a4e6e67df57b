/*
 * Turns typed inventory calls into requests and their replies into models. Warehouses, transfers
 * and counts go through three shared collection objects that receive the V2Api on each call, while
 * stock figures, movement kinds, reports and the entry of counted quantities call V2Api directly.
 * Paged stock lists read the whole envelope; the direct reads that are not paged take the
 * unwrapped data. Submission keys are handed through untouched, so a caller that repeats an action
 * with the same key sends that same key again.
 */
#include "data/api/inventory/inventory_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/models/text_list.h"
#include "data/v2/v2.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

// Shared by every InventoryApi object. They are const and are given the V2Api with each call, so
// no connection is tied to them.
const RestCollectionOf<rest::Warehouse> kWarehouses(QStringLiteral("warehouses"));
const RestCollectionOf<rest::StockTransferDoc> kTransfers(QStringLiteral("stock-transfers"));
const RestCollectionOf<rest::StockCountDoc> kCounts(QStringLiteral("stock-counts"));

}  // namespace

// None of the methods copies this pointer into its own coroutine frame; the share held here is the
// one their calls rely on.
InventoryApi::InventoryApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

// Absent filters are still written, as null, and so drop out of the final query. With status
// "draft", no dates, page 2 and 50 per page, only "status", "page" and "per_page" carry values. An
// invalid date is treated like an absent one.
Json InventoryApi::_documentQuery(const std::optional<QString> &status,
                                  std::optional<std::int64_t> warehouseId,
                                  const std::optional<QDate> &from,
                                  const std::optional<QDate> &to, int page, int perPage) {
    Json query = Json::object();
    query["status"] = text(status);
    query["warehouse_id"] = number(warehouseId);
    query["from"] = apiDate(from);
    query["to"] = apiDate(to);
    query["page"] = page;
    query["per_page"] = perPage;
    return query;
}

// Warehouses and stock.

QCoro::Task<std::vector<rest::Warehouse>> InventoryApi::warehouses() {
    co_return co_await kWarehouses.list(*_api);
}

QCoro::Task<rest::Warehouse> InventoryApi::saveWarehouse(Json body, std::optional<std::int64_t> id,
                                                         QString idempotencyKey) {
    co_return co_await kWarehouses.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<Paginated<rest::StockBalance>> InventoryApi::balances(bool nonZeroOnly, int page,
                                                                  StockBalanceFilter filter) {
    Json query = Json::object();
    query["warehouse_id"] = number(filter.warehouseId);
    query["item_id"] = number(filter.itemId);
    query["group_id"] = number(filter.groupId);
    query["q"] = text(filter.q);
    // Written as a JSON boolean and not through flag(), which would give 1 or 0. It is set for
    // false too, so the choice is explicit in each request.
    query["nonzero"] = nonZeroOnly;
    query["page"] = page;
    query["per_page"] = kBalancesPerPage;
    // The envelope is fetched instead of the unwrapped data because Paginated::fromBody builds the
    // page from the whole reply.
    const Json envelope =
        co_await _api->getEnvelope(QStringLiteral("/stock/balances"), std::move(query));
    co_return Paginated<rest::StockBalance>::fromBody(envelope, rest::StockBalance::fromJson);
}

QCoro::Task<std::vector<rest::ItemWarehouseStock>> InventoryApi::itemStock(std::int64_t itemId) {
    co_return many<rest::ItemWarehouseStock>(co_await _api->get(V2::itemStock(itemId)));
}

QCoro::Task<Paginated<rest::StockMove>> InventoryApi::moves(std::int64_t itemId, int page,
                                                            StockMoveFilter filter) {
    Json query = Json::object();
    // The item is a required argument, so unlike the filters below it this entry can never be
    // null.
    query["item_id"] = itemId;
    query["warehouse_id"] = number(filter.warehouseId);
    query["from"] = apiDate(filter.from);
    query["to"] = apiDate(filter.to);
    query["kind"] = text(filter.kind);
    query["page"] = page;
    query["per_page"] = kMovesPerPage;
    const Json envelope =
        co_await _api->getEnvelope(QStringLiteral("/stock/moves"), std::move(query));
    co_return Paginated<rest::StockMove>::fromBody(envelope, rest::StockMove::fromJson);
}

QCoro::Task<QStringList> InventoryApi::moveKinds() {
    const Json data = co_await _api->get(QStringLiteral("/stock/kinds"));
    QStringList kinds;
    // Converts element by element, keeping the order in which textList gives the kinds.
    for (const std::string &kind : rest::textList(data)) kinds << QString::fromStdString(kind);
    co_return kinds;
}

// Transfers.

QCoro::Task<Paginated<rest::StockTransferDoc>> InventoryApi::transfers(
    int page, std::optional<QString> status, std::optional<QDate> from, std::optional<QDate> to) {
    // The transfer list offers no warehouse filter, so that entry of the shared query stays null.
    co_return co_await kTransfers.page(*_api, _documentQuery(status, std::nullopt, from, to, page, kTransfersPerPage));
}

QCoro::Task<rest::StockTransferDoc> InventoryApi::transfer(std::int64_t id) {
    co_return co_await kTransfers.get(*_api, id);
}

QCoro::Task<rest::StockTransferDoc> InventoryApi::saveTransfer(Json body, std::optional<std::int64_t> id,
                                                               QString idempotencyKey) {
    co_return co_await kTransfers.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::StockTransferDoc> InventoryApi::postTransfer(std::int64_t id, QString idempotencyKey) {
    // Posting sends no body of its own; the id in the path and the action name say it all. The
    // nullopt only holds the body's place so that the key can follow it.
    co_return co_await kTransfers.act(*_api, id, QStringLiteral("post"), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::StockTransferDoc> InventoryApi::receiveTransfer(
    std::int64_t id, std::vector<std::pair<std::int64_t, double>> received, QString idempotencyKey) {
    Json body = Json::object();
    // With nothing listed the body stays an empty object without a "lines" key, which is a
    // different request from one with an empty "lines" array.
    if (!received.empty()) {
        Json lines = Json::array();
        // Pairs are sent as given, without merging: a line id listed twice gives two entries. The
        // single pair (12, 3.5) gives {"lines": [{"line_id": 12, "qty_base": 3.5}]}.
        for (const auto &[lineId, qtyBase] : received) {
            const Json line = {{"line_id", lineId}, {"qty_base", qtyBase}};
            lines.push_back(line);
        }
        body["lines"] = std::move(lines);
    }
    co_return co_await kTransfers.act(*_api, id, QStringLiteral("receive"), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<QString> InventoryApi::cancelDoc(std::int64_t id, QString reason, QString idempotencyKey) {
    const Json body = {{"reason", reason.toStdString()}};
    // Uses actData because only the status text is wanted from the reply, not a whole transfer
    // model. The reason is sent even when it is empty.
    const Json data = co_await kTransfers.actData(*_api, id, QStringLiteral("cancel"), body, std::move(idempotencyKey));
    co_return textOf(data, "status");
}

// Stock counts.

QCoro::Task<Paginated<rest::StockCountDoc>> InventoryApi::counts(int page,
                                                                 std::optional<QString> status) {
    co_return co_await kCounts.page(*_api, _documentQuery(status, std::nullopt, std::nullopt, std::nullopt, page, kCountsPerPage));
}

QCoro::Task<rest::StockCountDoc> InventoryApi::count(std::int64_t id) {
    co_return co_await kCounts.get(*_api, id);
}

QCoro::Task<rest::StockCountDoc> InventoryApi::saveCount(QString documentDate, std::int64_t warehouseId,
                                                         QString idempotencyKey) {
    Json body = Json::object();
    body["document_date"] = documentDate.toStdString();
    body["warehouse_id"] = warehouseId;
    // Scope and policy are fixed here, so callers choose just the date and the warehouse.
    body["scope"] = "full";
    body["uncounted_policy"] = "ignore";
    // Without an id this creates a count on each call; it cannot replace an existing one.
    co_return co_await kCounts.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::StockCountDoc> InventoryApi::freezeCount(std::int64_t id) {
    co_return co_await kCounts.act(*_api, id, QStringLiteral("freeze"));
}

// Builds one line per counted pair and sends them all in a single PUT. For counted {(5, 2.0), (6,
// none)} and unitCosts {5: 1.25}, item 5 goes out with counted_qty 2.0 and unit_cost 1.25, and
// item 6 with a null counted_qty and no unit_cost. A cost for an item that is not in counted is
// not sent.
QCoro::Task<std::int64_t> InventoryApi::enterCounts(
    std::int64_t id, std::vector<std::pair<std::int64_t, std::optional<double>>> counted,
    std::map<std::int64_t, std::optional<double>> unitCosts, QString idempotencyKey) {
    Json lines = Json::array();
    for (const auto &[itemId, qty] : counted) {
        Json line = Json::object();
        line["item_id"] = itemId;
        // The key is present even without a quantity: null means not counted, while 0 is a real
        // count of nothing on the shelf.
        line["counted_qty"] = qty ? Json(*qty) : Json();
        const auto cost = unitCosts.find(itemId);
        // A missing map entry and an entry without a value are treated alike: the key is left out
        // instead of being sent as null.
        if (cost != unitCosts.end() && cost->second) line["unit_cost"] = *cost->second;
        lines.push_back(std::move(line));
    }
    const Json body = {{"counts", std::move(lines)}};
    const Json data = co_await _api->put(kCounts.path(id, QStringLiteral("lines")), body, false, std::move(idempotencyKey));
    // The qualification is needed: inside the class a plain count finds the member
    // InventoryApi::count, which hides the helper brought in by the using directive.
    co_return endpoint::count(data, "written");
}

QCoro::Task<rest::StockCountDoc> InventoryApi::postCount(std::int64_t id, QString idempotencyKey) {
    co_return co_await kCounts.act(*_api, id, QStringLiteral("post"), std::nullopt, std::move(idempotencyKey));
}

// Reports.

QCoro::Task<rest::StockValuation> InventoryApi::valuation(std::optional<std::int64_t> warehouseId) {
    // Without a warehouse the value is null, so the report is requested with no warehouse
    // parameter at all.
    const Json query = {{"warehouse_id", number(warehouseId)}};
    co_return one<rest::StockValuation>(
        co_await _api->get(QStringLiteral("/stock/reports/valuation"), query));
}

QCoro::Task<std::vector<rest::BelowMinRow>> InventoryApi::belowMin(
    std::optional<std::int64_t> warehouseId) {
    const Json query = {{"warehouse_id", number(warehouseId)}};
    co_return many<rest::BelowMinRow>(
        co_await _api->get(QStringLiteral("/stock/reports/below-min"), query));
}

}  // namespace kelu
