// StockMovementsPage: the movement ledger of one item: the item box (a tap picks the item),
// the warehouse filter, the kind of move (shown once the server's kinds are known), and the
// period's two dates; the item's current stock per warehouse under them; then the moves, 50 a
// page, in the server's order, each with its kind, date, source document, the quantity in or
// out, the cost (with the cost right) and the balance after it. Without an item nothing is
// asked for. An item's stock rows that arrive after another item was chosen are dropped.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/inventory/stock_balance.h"
#include "presentation/kit/list_page.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class DateField;
class InventoryApi;
class SectionCard;
class TapFrame;
class WarehouseDropdown;

namespace rest {
struct StockMove;
}

namespace features::stock {

QVariant moveRowData(const rest::StockMove &move, bool showCost, int role);

class StockMovementsPage : public ListPage {
    Q_OBJECT
public:
    StockMovementsPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                         std::optional<AppSession> session, std::optional<std::int64_t> itemId, QWidget *parent = nullptr);

    const std::optional<rest::Item> &item() const { return _item; }
    const QStringList &kinds() const { return _kinds; }
    const std::vector<rest::ItemWarehouseStock> &stockRows() const { return _stock; }

    void chooseItem(const rest::Item &item);
    void chooseWarehouse(std::optional<std::int64_t> warehouse);
    void chooseKind(const QString &kind);
    void setFrom(std::optional<QDateTime> from);
    void setTo(std::optional<QDateTime> to);

    TapFrame *itemBox() const { return _itemBox; }
    QLabel *itemText() const { return _itemText; }
    QComboBox *kindField() const { return _kindField; }
    WarehouseDropdown *warehouseField() const { return _warehouseField; }
    DateField *fromField() const { return _fromField; }
    DateField *toField() const { return _toField; }
    SectionCard *stockCard() const { return _stockCard; }

private:
    void _loadStock();
    void _showStock();
    void _showItem();
    void _rebuildDates();

    std::shared_ptr<InventoryApi> _inventory;
    std::shared_ptr<CatalogApi> _catalog;
    std::optional<rest::Item> _item;
    QStringList _kinds;
    std::vector<rest::ItemWarehouseStock> _stock;
    std::optional<QDateTime> _from;
    std::optional<QDateTime> _to;

    TapFrame *_itemBox = nullptr;
    QLabel *_itemText = nullptr;
    WarehouseDropdown *_warehouseField = nullptr;
    QComboBox *_kindField = nullptr;
    QLabel *_kindLabel = nullptr;
    QWidget *_dates = nullptr;
    DateField *_fromField = nullptr;
    DateField *_toField = nullptr;
    QVBoxLayout *_stockHolder = nullptr;
    SectionCard *_stockCard = nullptr;
};

}  // namespace features::stock
}  // namespace kelu
