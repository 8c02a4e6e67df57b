// StocksPage: the stock balance of every item in every warehouse, 50 a page: the search by
// name or SKU (after a 350 ms pause in typing; Ctrl+F), the warehouse filter (every warehouse
// the scope allows, inactive ones too) with "all warehouses" to clear it, and the hide-zeros
// chip (on at start). A row shows the item, its SKU and warehouse, the quantity (green above
// zero, red otherwise) and, with the cost right, the average cost and the value; it opens the
// item's movements. Every load carries its filters, and an answer for filters that changed
// since is dropped.
#pragma once

#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPushButton;

namespace kelu {

class FilterChip;
class InventoryApi;
class WarehouseDropdown;

namespace rest {
struct StockBalance;
}

namespace features::stock {

QVariant balanceRowData(const rest::StockBalance &row, bool showCost, int role);

class StocksPage : public ListPage {
    Q_OBJECT
public:
    StocksPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session, std::optional<std::int64_t> warehouse,
                 std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    std::optional<std::int64_t> warehouse() const { return _warehouse; }
    bool hideZeros() const { return _hideZeros; }
    void chooseWarehouse(std::optional<std::int64_t> warehouse);
    void setHideZeros(bool on);

    WarehouseDropdown *warehouseField() const { return _warehouseField; }
    FilterChip *hideZerosChip() const { return _zerosChip; }
    QPushButton *allWarehousesChip() const { return _allChip; }

private:
    std::shared_ptr<InventoryApi> _inventory;
    std::optional<std::int64_t> _warehouse;
    bool _hideZeros = true;
    WarehouseDropdown *_warehouseField = nullptr;
    FilterChip *_zerosChip = nullptr;
    QPushButton *_allChip = nullptr;
};

}  // namespace features::stock
}  // namespace kelu
