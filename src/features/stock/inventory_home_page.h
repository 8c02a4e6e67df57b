// InventoryHomePage: the inventory module's dashboard: four figure cards (the default
// warehouse, the active warehouses, the stock's value with the cost right, the items below
// their minimum with the reports' right), the quick links the user's rights allow, and the
// warehouses the user's scope allows, each opening its stock balances. Only the warehouses are
// required: the two figures that fail to load show as nothing (value) or 0 (below minimum).
#pragma once

#include "data/models/inventory/stock_reports.h"
#include "data/models/inventory/warehouse.h"
#include "presentation/kit/page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

class InventoryApi;

namespace features::stock {

// A figure card's width for a window width: 200 px from 700 px on, else half of the window's
// width less 44 px, so that two share a row (600 px gives 278 px).
int homeCardWidth(int windowWidth);

class InventoryHomePage : public Page {
    Q_OBJECT
public:
    InventoryHomePage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                        std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::vector<rest::Warehouse> &warehouses() const { return _warehouses; }
    // The cards, the quick links and the warehouse rows shown now.
    std::vector<QWidget *> figureCards() const;
    std::vector<QWidget *> quickLinks() const;
    std::vector<QWidget *> warehouseRows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _load();
    void _build();
    int _shownCardWidth() const;

    std::shared_ptr<InventoryApi> _inventory;
    std::function<void(const std::string &)> _push;
    std::vector<rest::Warehouse> _warehouses;
    std::vector<rest::BelowMinRow> _belowMin;
    std::optional<rest::StockValuation> _valuation;
    int _cardWidth = 0;
};

}  // namespace features::stock
}  // namespace kelu
