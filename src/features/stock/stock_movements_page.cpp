/*
 * Shows the stock moves of one chosen item under filters for warehouse, kind and dates, with the
 * item's current stock per warehouse above them. Each filter control ends in a setter that writes
 * a text choice, and the list's load turns those texts back into a StockMoveFilter; an empty text
 * means no filter. Until an item is chosen the load returns an empty page without asking the
 * server. The stock card has its own request, started when an item is chosen, and does not follow
 * the other filters.
 */
#include "features/stock/stock_movements_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// Guards both the unit cost in the rows and the stock value in the card, so the two appear or stay
// hidden together.
const char *const kMovesCostRight = "reports.cost.view";

// Gives the load a task that ends at once with no rows, for the time when there is no item to ask
// about.
QCoro::Task<PagedListModel::Page> noMoves() {
    PagedListModel::Page page;
    co_return page;
}

}  // namespace

QVariant moveRowData(const rest::StockMove &move, bool showCost, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case StockRole::title: return moveKindLabel(QString::fromStdString(move.kind));
    case StockRole::titleEnd: return Fmt::date(move.moveDate);
    case StockRole::lines: {
        // A move without a source type gets an empty line list; one with a type but no id shows a
        // dash after the "#".
        if (!move.sourceType) return stockMarks({});
        const QString id = move.sourceId ? QString::number(*move.sourceId) : KitTexts::dash();
        return stockMarks({{QString::fromStdString(*move.sourceType) + QStringLiteral(" #") + id, QColor()}});
    }
    case StockRole::cells: {
        std::vector<StockCell> cells;
        // The sign picks the label and the number is shown without it: -5 becomes an out cell with
        // 5 in red. Zero counts as in.
        if (move.qty >= 0) cells.push_back({StockTexts::moveIn(), qtyText(move.qty), AppColor::success});
        else cells.push_back({StockTexts::moveOut(), qtyText(-move.qty), AppColor::error});
        if (showCost) cells.push_back({StockTexts::unitCostLabel(), amountText(move.unitCost), QColor()});
        // The balance keeps its sign, and a negative one is also coloured red.
        cells.push_back({StockTexts::balanceAfter(), qtyText(move.balanceQtyAfter), move.balanceQtyAfter < 0 ? AppColor::error : QColor()});
        return stockCells(cells);
    }
    default: return {};
    }
}

StockMovementsPage::StockMovementsPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                           std::optional<AppSession> session, std::optional<std::int64_t> itemId, QWidget *parent)
    : ListPage(
          [&] {
              ListPageDecl decl;
              decl.page.title = StockTexts::movesTitle();
              decl.page.objectName = QStringLiteral("stockMovements");
              decl.page.viewPermission = "inventory.balances.view";
              decl.page.lockText = StockTexts::movesNoRight();
              decl.page.loadFailedText = StockTexts::stockLoadFailed();
              decl.page.emptyText = StockTexts::pickItemFirst();
              decl.pageSize = InventoryApi::kMovesPerPage;
              decl.load = [inventory](int page, ListQuery query) -> QCoro::Task<PagedListModel::Page> {
                  // The choices are texts set by the setters at the end of the file under the same
                  // names: "item", "warehouse", "kind", "from" and "to". A name changed on one
                  // side only would leave that filter without effect.
                  const QString item = query.choices["item"];
                  if (item.isEmpty()) return noMoves();
                  StockMoveFilter filter;
                  if (!query.choices["warehouse"].isEmpty()) filter.warehouseId = query.choices["warehouse"].toLongLong();
                  if (!query.choices["kind"].isEmpty()) filter.kind = query.choices["kind"];
                  if (!query.choices["from"].isEmpty()) filter.from = QDate::fromString(query.choices["from"], Qt::ISODate);
                  if (!query.choices["to"].isEmpty()) filter.to = QDate::fromString(query.choices["to"], Qt::ISODate);
                  const std::int64_t itemId = item.toLongLong();
                  // The item and filter are captured by value, so the request uses the choices as
                  // they stood when this load began. The wrapper then turns the typed page into
                  // the list's own rows.
                  std::function<QCoro::Task<Paginated<rest::StockMove>>(int)> one = [inventory, itemId, filter](int number) {
                      return inventory->moves(itemId, number, filter);
                  };
                  return PagedListModel::source<rest::StockMove>(std::move(one))(page);
              };
              // Worked out once for the rows, and false without a session. The session goes to
              // ListPage as a copy, because the order in which constructor arguments are evaluated
              // is not fixed and this lambda still has to read it.
              const bool showCost = session && session->can(kMovesCostRight);
              decl.rows = ListRows::roles<rest::StockMove>(
                  [showCost](const rest::StockMove &row, int role) { return moveRowData(row, showCost, role); });
              decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new StockRowDelegate(parent); };
              return decl;
          }(),
          session, {}, parent),
      _inventory(std::move(inventory)),
      _catalog(std::move(catalog)) {
    // The widgets below are built only on an unlocked page, so the methods that touch them need
    // one too.
    if (locked()) return;
    auto *filters = new QWidget;
    auto *column = new QVBoxLayout(filters);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);
    column->addWidget(plainLabel(StockTexts::itemLabel()));
    QPointer<StockMovementsPage> self = this;
    // The callbacks hold a QPointer, since the sheet's answer can come after the page has closed.
    // Closing the sheet without an item changes nothing.
    _itemBox = new TapFrame([self] {
        if (!self) return;
        self->tasks()->start(pickItem(self, *self->_catalog), [self](std::optional<rest::Item> item) {
            if (self && item) self->chooseItem(*item);
        });
    });
    _itemBox->setObjectName(QStringLiteral("movesItemBox"));
    _itemBox->setFrameShape(QFrame::StyledPanel);
    auto *boxRow = new QHBoxLayout(_itemBox);
    boxRow->setContentsMargins(AppSpace::sm, AppSpace::s, AppSpace::sm, AppSpace::s);
    auto *itemIcon = new QLabel;
    itemIcon->setPixmap(kitIcon(KitIcon::warehouse, AppColors::paletteOf(this).textSecondary, 18).pixmap(18, 18));
    boxRow->addWidget(itemIcon);
    _itemText = new QLabel;
    _itemText->setObjectName(QStringLiteral("movesItemText"));
    // Plain text keeps Qt from reading an item name that looks like markup as formatting.
    _itemText->setTextFormat(Qt::PlainText);
    _itemText->setMinimumWidth(20);
    // Ignored drops the text's own width from the layout, so a long item name cannot push the page
    // wider; the minimum of 20 keeps the label from shrinking to nothing.
    _itemText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    boxRow->addWidget(_itemText, 1);
    auto *searchIcon = new QLabel;
    searchIcon->setPixmap(kitIcon(KitIcon::search, AppColors::paletteOf(this).textSecondary, 18).pixmap(18, 18));
    boxRow->addWidget(searchIcon);
    column->addWidget(_itemBox);

    WarehouseDropdownSetup warehouse;
    warehouse.label = StockTexts::stockWarehouseAll();
    // The parameter named session hides the method, hence the explicit this.
    if (this->session()) warehouse.scopes = this->session()->scopes;
    warehouse.onChanged = [self](std::optional<rest::Warehouse> chosen) {
        if (self && chosen) self->chooseWarehouse(chosen->id);
    };
    // The inventory parameter was moved from in the initialiser list, so the body has to use the
    // member.
    _warehouseField = new WarehouseDropdown(*_inventory, warehouse);
    _warehouseField->setObjectName(QStringLiteral("movesWarehouse"));
    column->addWidget(_warehouseField);

    _kindLabel = plainLabel(StockTexts::moveKind());
    // The label and the box stay hidden until the kinds arrive. If that request fails or returns
    // none, they remain hidden and the list works without this filter.
    _kindLabel->hide();
    column->addWidget(_kindLabel);
    _kindField = new QComboBox;
    _kindField->setObjectName(QStringLiteral("movesKind"));
    _kindField->setToolTip(StockTexts::moveKind());
    _kindField->hide();
    // Qt emits activated only for a choice made by the user, so clearing and filling the box from
    // code does not set the filter.
    connect(_kindField, &QComboBox::activated, this, [this](int index) { chooseKind(_kindField->itemData(index).toString()); });
    column->addWidget(_kindField);

    _dates = new QWidget;
    column->addWidget(_dates);
    // The layout has to be installed before _rebuildDates, which fetches it from the widget and
    // refills it each time.
    new QHBoxLayout(_dates);
    _dates->layout()->setContentsMargins(0, 0, 0, 0);
    _rebuildDates();
    top()->addWidget(new SectionCard(QString(), nullptr, filters, 12));
    _stockHolder = new QVBoxLayout;
    top()->addLayout(_stockHolder);

    tasks()->start(
        _inventory->moveKinds(),
        [self](QStringList kinds) {
            if (!self) return;
            self->_kinds = kinds;
            self->_kindField->clear();
            // The entry for all carries an empty text, which the load reads as no kind filter.
            self->_kindField->addItem(StockTexts::stockAll(), QString());
            for (const QString &kind : kinds) self->_kindField->addItem(moveKindLabel(kind), kind);
            self->_kindField->setVisible(!kinds.isEmpty());
            self->_kindLabel->setVisible(!kinds.isEmpty());
        },
        [](std::exception_ptr) {});
    // An item given at opening goes through chooseItem once it is read, the same path as one
    // picked by hand. If the read fails, the page keeps asking for an item.
    if (itemId) {
        tasks()->start(
            _catalog->item(*itemId),
            [self](rest::Item item) {
                if (self) self->chooseItem(item);
            },
            [](std::exception_ptr) {});
    }
    _showItem();
}

// Makes both date fields anew from _from and _to, so a caller must store the new day before
// calling it.
void StockMovementsPage::_rebuildDates() {
    auto *row = qobject_cast<QHBoxLayout *>(_dates->layout());
    emptyLayout(row);
    QPointer<StockMovementsPage> self = this;
    DateFieldSetup from;
    from.label = StockTexts::stockFrom();
    from.value = _from;
    from.clearable = true;
    from.onChanged = [self](std::optional<QDateTime> day) {
        // setFrom empties this row, and the field calling here is in it. Queueing lets that field
        // finish its callback before it is taken away. The pointer is checked again inside because
        // the page may close in between.
        if (self) QMetaObject::invokeMethod(self, [self, day] { if (self) self->setFrom(day); }, Qt::QueuedConnection);
    };
    _fromField = new DateField(from);
    _fromField->setObjectName(QStringLiteral("movesFrom"));
    row->addWidget(_fromField, 1);
    DateFieldSetup to;
    to.label = StockTexts::stockTo();
    to.value = _to;
    to.clearable = true;
    to.onChanged = [self](std::optional<QDateTime> day) {
        if (self) QMetaObject::invokeMethod(self, [self, day] { if (self) self->setTo(day); }, Qt::QueuedConnection);
    };
    _toField = new DateField(to);
    _toField->setObjectName(QStringLiteral("movesTo"));
    row->addWidget(_toField, 1);
}

// Keeps the box's text and the empty list's message in step with _item: with an item chosen, an
// empty list means there are no moves, otherwise it asks for an item first.
void StockMovementsPage::_showItem() {
    _itemText->setText(_item ? QString::fromStdString(_item->name) + QStringLiteral(" (") + QString::fromStdString(_item->sku) +
                                   QStringLiteral(")")
                             : QString());
    if (list() && list()->emptyView()) {
        list()->emptyView()->messageLabel()->setText(_item ? StockTexts::noMoves() : StockTexts::pickItemFirst());
    }
}

// _item is set first because the steps after it read it. Clearing the stock and showing it removes
// the previous item's card at once, so its quantities don't stand under the new name while the
// request runs.
void StockMovementsPage::chooseItem(const rest::Item &item) {
    _item = item;
    _stock.clear();
    _showStock();
    _showItem();
    _loadStock();
    setChoice("item", QString::number(item.id));
}

void StockMovementsPage::_loadStock() {
    if (!_item) return;
    QPointer<StockMovementsPage> self = this;
    const std::int64_t asked = _item->id;
    // Keyed: the rows of an item chosen before are dropped when they come last.
    tasks()->start(
        _inventory->itemStock(asked),
        [self, asked](std::vector<rest::ItemWarehouseStock> rows) {
            // Compares the id asked for with the current one: if item 4 was asked and 9 has been
            // chosen since, the answer for 4 is dropped. A failed request shows no message and
            // leaves the card out.
            if (!self || !self->_item || self->_item->id != asked) return;
            self->_stock = std::move(rows);
            self->_showStock();
        },
        [](std::exception_ptr) {}, QStringLiteral("itemStock"));
}

// Replaces the whole card each time it is called; with no item or no stock rows it only removes
// the old one.
void StockMovementsPage::_showStock() {
    if (_stockCard) {
        // deleteLater waits for the event loop, so the old card is hidden first, or it could show
        // beside its replacement.
        _stockCard->hide();
        _stockCard->deleteLater();
        _stockCard = nullptr;
    }
    if (!_item || _stock.empty()) return;
    const bool showCost = can(kMovesCostRight);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    for (const rest::ItemWarehouseStock &row : _stock) {
        QString value = qtyText(row.qty);
        if (showCost) value += QStringLiteral(" · ") + moneyText(row.totalValue);
        column->addWidget(new DetailRow(QString::fromStdString(row.name) + QStringLiteral(" (") + QString::fromStdString(row.code) +
                                            QStringLiteral(")"),
                                        value));
    }
    _stockCard = new SectionCard(StockTexts::currentStock(), nullptr, rows, 12);
    _stockCard->setObjectName(QStringLiteral("movesCurrentStock"));
    _stockHolder->addWidget(_stockCard);
}

void StockMovementsPage::chooseWarehouse(std::optional<std::int64_t> warehouse) {
    // No warehouse becomes an empty text, which lifts the filter in the load.
    setChoice("warehouse", warehouse ? QString::number(*warehouse) : QString());
}

void StockMovementsPage::chooseKind(const QString &kind) { setChoice("kind", kind); }

// The day is stored before the fields are rebuilt, so the new field shows it. The list gets only
// the date part: 5 March 2024 at 14:30 becomes "2024-03-05", which the load parses back in the
// same ISO form. Clearing the field sends an empty text.
void StockMovementsPage::setFrom(std::optional<QDateTime> from) {
    _from = from;
    _rebuildDates();
    setChoice("from", from ? from->date().toString(Qt::ISODate) : QString());
}

// Works as setFrom does, for the other end of the range. The two ends are separate choices, so
// either may be set alone; they are not compared here.
void StockMovementsPage::setTo(std::optional<QDateTime> to) {
    _to = to;
    _rebuildDates();
    setChoice("to", to ? to->date().toString(Qt::ISODate) : QString());
}

}  // namespace kelu::features::stock
