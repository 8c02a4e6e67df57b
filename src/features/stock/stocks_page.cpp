/*
 * Lists stock balances per item and warehouse through the ListPage base, with search, warehouse
 * and zero-quantity filters. The filters travel as named choices: chooseWarehouse and setHideZeros
 * update their widgets and call setChoice, and the loader turns the choices back into request
 * arguments. An empty choice stands for the default, which is every warehouse and hidden zeros.
 * The cost right is settled once, at construction, and decides what balanceRowData reveals.
 */
#include "features/stock/stocks_page.h"

#include "features/stock/stock_texts.h"
#include "core/theme/app_palette.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace kelu::features::stock {

namespace {

const char *const kCostRight = "reports.cost.view";

}  // namespace

// Turns one balance into what the row delegate draws, role by role. Cost data leaves this function
// only under showCost, in the lines and figureSecond roles, so a new role that exposes cost needs
// the same test.
QVariant balanceRowData(const rest::StockBalance &row, bool showCost, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case StockRole::title: return QString::fromStdString(row.name);
    case StockRole::lines: {
        QStringList parts;
        // SKU A1 in warehouse Main with code M1 reads "A1 · Main (M1)".
        parts << QString::fromStdString(row.sku)
              << QString::fromStdString(row.warehouse) + QStringLiteral(" (") + QString::fromStdString(row.warehouseCode) + QStringLiteral(")");
        // An average cost of zero or below is left out even for users who may see costs.
        if (showCost && row.avgCost > 0) parts << StockTexts::costPrefix() + amountText(row.avgCost);
        return stockMarks({{parts.join(QStringLiteral(" · ")), QColor()}});
    }
    case StockRole::figure: return qtyText(row.qty);
    // Zero counts with the negatives: only a quantity above zero gets the success colour.
    case StockRole::figureColour: return row.qty > 0 ? AppColor::success : AppColor::error;
    case StockRole::figureSecond: return showCost ? moneyText(row.totalValue) : QString();
    default: return {};
    }
}

StocksPage::StocksPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                           std::optional<std::int64_t> warehouse, std::function<void(const std::string &)> push, QWidget *parent)
    : ListPage(
          [&] {
              ListPageDecl decl;
              decl.page.title = StockTexts::stockBalancesTitle();
              decl.page.objectName = QStringLiteral("stockBalances");
              decl.page.viewPermission = "inventory.balances.view";
              decl.page.lockText = StockTexts::balancesNoRight();
              decl.page.loadFailedText = StockTexts::stockLoadFailed();
              decl.page.emptyText = StockTexts::noBalances();
              decl.searchHint = StockTexts::nameOrSkuHint();
              decl.pageSize = InventoryApi::kBalancesPerPage;
              decl.load = ListRows::pages<rest::StockBalance>([inventory](int page, ListQuery query) {
                  StockBalanceFilter filter;
                  const QString warehouseChoice = query.choices["warehouse"];
                  // An empty choice leaves warehouseId unset, so the request isn't narrowed to one
                  // warehouse.
                  if (!warehouseChoice.isEmpty()) filter.warehouseId = warehouseChoice.toLongLong();
                  const QString q = query.search.trimmed();
                  if (!q.isEmpty()) filter.q = q;
                  // The first argument is true unless the choice is exactly "shown". A choice that
                  // was never set therefore hides zeros, in agreement with _hideZeros starting as
                  // true.
                  return inventory->balances(query.choices["zeros"] != QLatin1String("shown"), page, filter);
              });
              // No session means no costs. The base call passes session as a copy because this
              // lambda reads it too: the order of evaluating arguments is unspecified, and a move
              // could take its contents before this line runs.
              const bool showCost = session && session->can(kCostRight);
              decl.rows = ListRows::roles<rest::StockBalance>(
                  [showCost](const rest::StockBalance &row, int role) { return balanceRowData(row, showCost, role); });
              decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new StockRowDelegate(parent); };
              decl.open = ListRows::opens<rest::StockBalance>([](const rest::StockBalance &row) { return Routes::movementsFor(row.itemId); });
              return decl;
          }(),
          session, push, parent),
      _inventory(std::move(inventory)),
      _warehouse(warehouse) {
    // On a locked page the field and chips stay null, hence the null tests in chooseWarehouse and
    // setHideZeros.
    if (locked()) return;
    // Hands the starting warehouse to the loader; the dropdown below gets the same value for
    // display.
    if (_warehouse) setChoice("warehouse", QString::number(*_warehouse));
    // Ctrl+F reaches the search field.
    top()->addWidget(new DeskCommandScope(DeskCommand::search, [this] {
        if (search()) search()->field()->setFocus();
    }, new QWidget));
    WarehouseDropdownSetup setup;
    setup.label = StockTexts::stockWarehouseAll();
    setup.value = _warehouse;
    // The constructor's parameter hides the base's accessor of the same name, so this-> is needed.
    if (this->session()) setup.scopes = this->session()->scopes;
    QPointer<StocksPage> self = this;
    setup.onChanged = [self](std::optional<rest::Warehouse> chosen) {
        // A change that carries no warehouse is ignored here; the "all warehouses" chip is the
        // control that clears the filter.
        if (self && chosen) self->chooseWarehouse(chosen->id);
    };
    _warehouseField = new WarehouseDropdown(*_inventory, setup);
    _warehouseField->setObjectName(QStringLiteral("balancesWarehouse"));
    top()->addWidget(_warehouseField);
    auto *chips = new QHBoxLayout;
    _zerosChip = new FilterChip(StockTexts::hideZeros());
    _zerosChip->setObjectName(QStringLiteral("hideZeros"));
    _zerosChip->setSelected(true);
    // Flips the page's own flag, and setHideZeros then sets the chip from it, so the flag decides
    // and not the button.
    connect(_zerosChip, &QPushButton::clicked, this, [this] { setHideZeros(!_hideZeros); });
    chips->addWidget(_zerosChip);
    _allChip = new QPushButton(StockTexts::allWarehouses());
    _allChip->setObjectName(QStringLiteral("allWarehouses"));
    _allChip->setProperty("role", QStringLiteral("chip"));
    _allChip->setVisible(_warehouse.has_value());
    connect(_allChip, &QPushButton::clicked, this, [this] { chooseWarehouse(std::nullopt); });
    chips->addWidget(_allChip);
    chips->addStretch(1);
    top()->addLayout(chips);
}

// The one way to change the warehouse after construction: it keeps the member, the dropdown, the
// clearing chip and the loader's choice in step. Warehouse 7 becomes the choice "7", and nullopt
// becomes the empty string that the loader reads as no filter.
void StocksPage::chooseWarehouse(std::optional<std::int64_t> warehouse) {
    _warehouse = warehouse;
    if (_warehouseField) _warehouseField->setValue(warehouse);
    if (_allChip) _allChip->setVisible(warehouse.has_value());
    setChoice("warehouse", warehouse ? QString::number(*warehouse) : QString());
}

void StocksPage::setHideZeros(bool on) {
    _hideZeros = on;
    if (_zerosChip) _zerosChip->setSelected(on);
    // Hiding is stored as the empty default, so only the off state needs a word of its own.
    setChoice("zeros", on ? QString() : QStringLiteral("shown"));
}

}  // namespace kelu::features::stock
