// InventoryApi: the inventory module of the tenant API over V2Api: warehouses, stock balances
// and an item's stock per warehouse, stock movements and their kinds, internal transfers
// (draft, post into transit, receive, cancel), stock counts (create, freeze, enter counted
// quantities, post) and two reports (valuation against the ledger, items below their minimum).
//
// Stateless: each call builds one path, query or body, makes one V2Api call and reads the
// reply. Failures are V2Api's ApiException, passed on unchanged; a reply of the wrong shape
// reads as defaults (an empty list, a model with every default, a count of 0, an empty status).
// Quantities are in each item's base unit. In queries a flag goes out as "true" or "false" and a
// date as "yyyy-MM-dd".
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/inventory/stock_balance.h"
#include "data/models/inventory/stock_count_doc.h"
#include "data/models/inventory/stock_move.h"
#include "data/models/inventory/stock_reports.h"
#include "data/models/inventory/stock_transfer_doc.h"
#include "data/models/inventory/warehouse.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelu {

class V2Api;

// The filters of the stock list besides the non-zero flag; each left out when absent.
struct StockBalanceFilter {
    std::optional<std::int64_t> warehouseId;
    // Set by no screen today.
    std::optional<std::int64_t> itemId;
    std::optional<std::int64_t> groupId;
    std::optional<QString> q;
};

// The filters of an item's movements; each left out when absent.
struct StockMoveFilter {
    std::optional<std::int64_t> warehouseId;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> kind;
};

class InventoryApi {
public:
    static constexpr int kBalancesPerPage = 50;
    static constexpr int kMovesPerPage = 50;
    static constexpr int kTransfersPerPage = 50;
    static constexpr int kCountsPerPage = 30;

    explicit InventoryApi(std::shared_ptr<V2Api> api);

    // Warehouses and stock.
    QCoro::Task<std::vector<rest::Warehouse>> warehouses();
    // No id: create; an id: replace that warehouse.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::Warehouse> saveWarehouse(Json body, std::optional<std::int64_t> id, QString idempotencyKey = {});
    // nonZeroOnly always goes out ("nonzero").
    QCoro::Task<Paginated<rest::StockBalance>> balances(bool nonZeroOnly, int page,
                                                        StockBalanceFilter filter = {});
    QCoro::Task<std::vector<rest::ItemWarehouseStock>> itemStock(std::int64_t itemId);
    QCoro::Task<Paginated<rest::StockMove>> moves(std::int64_t itemId, int page,
                                                  StockMoveFilter filter = {});
    // The movement kinds, each element of the reply in its text form.
    QCoro::Task<QStringList> moveKinds();

    // Transfers.
    QCoro::Task<Paginated<rest::StockTransferDoc>> transfers(int page,
                                                             std::optional<QString> status = {},
                                                             std::optional<QDate> from = {},
                                                             std::optional<QDate> to = {});
    QCoro::Task<rest::StockTransferDoc> transfer(std::int64_t id);
    // body: the transfer form's "document_date", "from_warehouse_id", "to_warehouse_id",
    // "notes" and "lines" ({"item_id", "item_unit_id", "qty"}). No id: a new draft.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::StockTransferDoc> saveTransfer(Json body, std::optional<std::int64_t> id, QString idempotencyKey = {});
    // Moves the quantities out of the source warehouse into goods on the way.
    // idempotencyKey: the action's, sent again on its retries (empty: a new key for this call);
    // the same for the receipt and the cancel.
    QCoro::Task<rest::StockTransferDoc> postTransfer(std::int64_t id, QString idempotencyKey = {});
    // received: line id -> base quantity received now, in the order given; may be repeated
    // for the rest.
    QCoro::Task<rest::StockTransferDoc> receiveTransfer(
        std::int64_t id, std::vector<std::pair<std::int64_t, double>> received, QString idempotencyKey = {});
    // The transfer's new status.
    QCoro::Task<QString> cancelDoc(std::int64_t id, QString reason, QString idempotencyKey = {});

    // Stock counts.
    QCoro::Task<Paginated<rest::StockCountDoc>> counts(int page,
                                                       std::optional<QString> status = {});
    QCoro::Task<rest::StockCountDoc> count(std::int64_t id);
    // A count of the whole warehouse that ignores uncounted items; documentDate "yyyy-MM-dd".
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::StockCountDoc> saveCount(QString documentDate, std::int64_t warehouseId, QString idempotencyKey = {});
    // Captures the warehouse's quantities as the system quantities.
    QCoro::Task<rest::StockCountDoc> freezeCount(std::int64_t id);
    // counted: item id -> counted quantity (none: not counted), in the order given;
    // unitCosts: the cost of items that have no earlier one. The number of lines written.
    // idempotencyKey: the submission's (empty: a new one for this call), as for the post.
    QCoro::Task<std::int64_t> enterCounts(
        std::int64_t id, std::vector<std::pair<std::int64_t, std::optional<double>>> counted,
        std::map<std::int64_t, std::optional<double>> unitCosts = {}, QString idempotencyKey = {});
    // Generates the adjustments; cannot be undone.
    QCoro::Task<rest::StockCountDoc> postCount(std::int64_t id, QString idempotencyKey = {});

    // Reports.
    QCoro::Task<rest::StockValuation> valuation(std::optional<std::int64_t> warehouseId = {});
    QCoro::Task<std::vector<rest::BelowMinRow>> belowMin(
        std::optional<std::int64_t> warehouseId = {});

private:
    // The query of the two document lists: "status", "warehouse_id", "from", "to", "page",
    // "per_page".
    static Json _documentQuery(const std::optional<QString> &status,
                               std::optional<std::int64_t> warehouseId,
                               const std::optional<QDate> &from, const std::optional<QDate> &to,
                               int page, int perPage);

    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
