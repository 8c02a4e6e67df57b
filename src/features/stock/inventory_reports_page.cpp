/*
 * Shows one inventory report at a time and rebuilds the page's content from each load. A change of
 * report, warehouse or period is stored in a member first and followed by refresh(), because
 * _load() passes the members' current values to the loading coroutine. The result goes into
 * _valuation, _belowMin or _margin, and _body() then builds the widgets for _report from that
 * stored copy. The filter row stands above the content and is rebuilt separately, so its field
 * pointers change while its host widget stays.
 */
#include "features/stock/inventory_reports_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_palette.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/reports/reports_api.h"
#include "domain/stock/inventory_report_kinds.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/routes.h"

#include <QButtonGroup>
#include <QListView>
#include <QStandardItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// Any kind other than "value" and "margin" falls through to the below-minimum label. loadReport()
// and _body() have the same default, so a further kind needs its own branch in all three, and in
// _buildFilters() if it takes other filters.
QString reportLabel(const std::string &kind) {
    if (kind == "value") return StockTexts::reportValue();
    if (kind == "margin") return StockTexts::reportMargin();
    return StockTexts::reportBelowMin();
}

// The rows of a report as one list drawn by the stock row delegate (no widget per row); a
// click opens the row's item movements.
struct ReportListRow {
    QString title;
    QString line;
    QString figure;
    QColor figureColour;
    // Travels through the model under Qt::UserRole + 1 and comes back as the argument of the click
    // callback.
    std::int64_t itemId = 0;
};

// Copies the rows into a model, so the caller's vector may go once this returns. The list owns the
// model and the delegate, and the caller has to put the list into a layout to give it a parent. An
// empty `open` is allowed: clicks then do nothing.
QListView *reportList(const std::vector<ReportListRow> &rows, std::function<void(std::int64_t)> open) {
    auto *model = new QStandardItemModel;
    for (const ReportListRow &row : rows) {
        auto *item = new QStandardItem;
        // Qt's type-to-find in item views matches the display role, so the title is kept there as
        // well as under its own role.
        item->setData(row.title, Qt::DisplayRole);
        item->setData(row.title, StockRole::title);
        item->setData(stockMarks({{row.line, QColor()}}), StockRole::lines);
        item->setData(row.figure, StockRole::figure);
        item->setData(row.figureColour, StockRole::figureColour);
        // Stored as qlonglong, the type the click handler reads back with toLongLong(); the role
        // number has to be the same in both places.
        item->setData(QVariant::fromValue<qlonglong>(row.itemId), Qt::UserRole + 1);
        item->setEditable(false);
        model->appendRow(item);
    }
    auto *list = new QListView;
    list->setObjectName(QStringLiteral("reportRows"));
    // setModel() does not take ownership, so without this parent the model would outlive the list.
    model->setParent(list);
    list->setModel(model);
    list->setItemDelegate(new StockRowDelegate(list));
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setUniformItemSizes(false);
    // `open` is copied into the connection, which ends with the list.
    QObject::connect(list, &QListView::clicked, list, [open](const QModelIndex &index) {
        if (open) open(index.data(Qt::UserRole + 1).toLongLong());
    });
    return list;
}

// The outcome of one load. loadReport() fills the member of the kind it was asked for and leaves
// the other two empty, which is how _load() knows which stored result to replace.
struct ReportLoad {
    std::optional<rest::StockValuation> valuation;
    std::optional<std::vector<rest::BelowMinRow>> belowMin;
    std::optional<rest::ReportResult> margin;
};

// The parameters are taken by value because the coroutine can be suspended at a co_await after its
// caller has returned, when references to the caller's variables could dangle. The warehouse
// matters to the valuation and below-minimum calls, the dates to the margin alone. An exception
// from a call is not caught here and passes on through the task.
QCoro::Task<ReportLoad> loadReport(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<ReportsApi> reports, std::string kind,
                                   std::optional<std::int64_t> warehouse, QDate from, QDate to) {
    ReportLoad out;
    if (kind == "value") {
        out.valuation = co_await inventory->valuation(warehouse);
    } else if (kind == "margin") {
        out.margin = co_await reports->financial(from, to);
    } else {
        out.belowMin = co_await inventory->belowMin(warehouse);
    }
    co_return out;
}

}  // namespace

// The page declaration comes from a lambda called in place, because the base needs it before the
// members of this class exist. The rights are asked only after the base is built, and the same two
// of them decide both the chips offered and the report that opens.
InventoryReportsPage::InventoryReportsPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<ReportsApi> reports,
                                               std::optional<AppSession> session, std::optional<std::string> requested,
                                               std::function<void(const std::string &)> push, QWidget *parent)
    : Page(
          [] {
              PageDecl decl;
              decl.title = StockTexts::reportsTitle();
              decl.objectName = QStringLiteral("inventoryReports");
              decl.viewPermission = "inventory.reports.view";
              decl.lockText = StockTexts::reportsNoRight();
              decl.loadFailedText = StockTexts::stockLoadFailed();
              return decl;
          }(),
          std::move(session), parent),
      _inventory(std::move(inventory)),
      _reports(std::move(reports)),
      _push(std::move(push)) {
    const bool cost = can("reports.cost.view");
    const bool financial = can("reports.financial.view");
    _kinds = kelu::stock::reportKindsFor(cost, financial);
    _report = kelu::stock::openingReportKind(requested, cost, financial);
    const QDate today = startOfDay().date();
    // The period starts as the current month so far: on 17 March it runs from 1 March to 17 March.
    _from = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
    _to = startOfDay();
    // A locked page ends here, without chips, filters or loader, so _segments, _filters and the
    // field pointers stay null.
    if (locked()) return;
    auto *segments = new QHBoxLayout;
    _segments = new QButtonGroup(this);
    _segments->setExclusive(true);
    for (const std::string &kind : _kinds) {
        auto *button = new QPushButton(reportLabel(kind));
        // kindButton() finds the chip by this name, so the prefix must be the same in both places.
        button->setObjectName(QString::fromStdString("report_" + kind));
        button->setProperty("role", QStringLiteral("chip"));
        button->setCheckable(true);
        button->setChecked(kind == _report);
        // Connected to clicked and not to toggled: setChecked() in chooseReport() emits toggled
        // but not clicked, so checking a chip from code does not start a second load.
        connect(button, &QPushButton::clicked, this, [this, kind] { chooseReport(kind); });
        _segments->addButton(button);
        segments->addWidget(button);
    }
    segments->addStretch(1);
    top()->addLayout(segments);
    // This host stays in place while _buildFilters() swaps what its layout holds, so the filters
    // keep their position under the chips.
    _filters = new QWidget;
    new QVBoxLayout(_filters);
    _filters->layout()->setContentsMargins(0, 0, 0, 0);
    top()->addWidget(_filters);
    _buildFilters();
    // The loader has to be set before the first refresh(), which relies on it.
    setLoader([this] { _load(); });
    refresh();
}

// Searches the page's children by the object name given in the constructor. The result is null for
// a kind without a chip, so callers have to test it.
QPushButton *InventoryReportsPage::kindButton(const std::string &kind) const {
    return findChild<QPushButton *>(QString::fromStdString("report_" + kind));
}

// Empties the filter host and builds either two date fields, for the margin, or the warehouse
// drop-down. The fields are filled from _from, _to and _warehouse, so a choice survives a switch
// to another report and back. The pointers are cleared first so that the accessors give null for a
// field the current report does not have.
void InventoryReportsPage::_buildFilters() {
    emptyLayout(_filters->layout());
    _warehouseField = nullptr;
    _fromField = nullptr;
    _toField = nullptr;
    // The callbacks below are held by the fields, so they reach the page through a guarded pointer
    // and do nothing once it is gone.
    QPointer<InventoryReportsPage> self = this;
    if (_report == "margin") {
        auto *row = new QHBoxLayout;
        DateFieldSetup from;
        from.label = StockTexts::stockFrom();
        from.value = _from;
        from.onChanged = [self](std::optional<QDateTime> day) {
            // setPeriod() rebuilds the filters and so removes the very field whose callback is
            // running; the queued call lets that callback return first. The other end of the
            // period is read when the queued call runs: with 1 to 17 March set, choosing 10 March
            // as the start gives 10 to 17 March. A cleared date changes nothing.
            if (self && day) QMetaObject::invokeMethod(self, [self, day] { if (self) self->setPeriod(*day, self->_to); }, Qt::QueuedConnection);
        };
        _fromField = new DateField(from);
        row->addWidget(_fromField, 1);
        DateFieldSetup to;
        to.label = StockTexts::stockTo();
        to.value = _to;
        to.onChanged = [self](std::optional<QDateTime> day) {
            // Queued for the same reason as the start date, with the start kept as it is.
            if (self && day) QMetaObject::invokeMethod(self, [self, day] { if (self) self->setPeriod(self->_from, *day); }, Qt::QueuedConnection);
        };
        _toField = new DateField(to);
        row->addWidget(_toField, 1);
        // The cast is needed because addLayout() belongs to the box layouts, not to QLayout; the
        // constructor gave the host a QVBoxLayout.
        qobject_cast<QVBoxLayout *>(_filters->layout())->addLayout(row);
        return;
    }
    WarehouseDropdownSetup setup;
    setup.label = StockTexts::stockWarehouseAll();
    setup.value = _warehouse;
    if (session()) setup.scopes = session()->scopes;
    setup.onChanged = [self](std::optional<rest::Warehouse> chosen) {
        // Called directly, unlike the dates, because chooseWarehouse() leaves the filter widgets
        // in place.
        if (self && chosen) self->chooseWarehouse(chosen->id);
    };
    _warehouseField = new WarehouseDropdown(*_inventory, setup);
    _warehouseField->setObjectName(QStringLiteral("reportsWarehouse"));
    _filters->layout()->addWidget(_warehouseField);
}

// A kind outside _kinds is ignored, so a report the user's rights do not offer cannot be opened
// from code either. _report is set before the rest because both the filters and the load read it.
// Choosing the report already shown loads it again.
void InventoryReportsPage::chooseReport(const std::string &kind) {
    if (std::find(_kinds.begin(), _kinds.end(), kind) == _kinds.end()) return;
    _report = kind;
    if (QPushButton *button = kindButton(kind)) button->setChecked(true);
    _buildFilters();
    refresh();
}

// No value stands for all warehouses. The choice is shared by the valuation and the below-minimum
// report.
void InventoryReportsPage::chooseWarehouse(std::optional<std::int64_t> warehouse) {
    _warehouse = warehouse;
    refresh();
}

// Sets both ends at once, so a caller that changes one passes the other unchanged. The filters are
// rebuilt so that the date fields show the new period when the call comes from code.
void InventoryReportsPage::setPeriod(QDateTime from, QDateTime to) {
    _from = from;
    _to = to;
    _buildFilters();
    refresh();
}

void InventoryReportsPage::_load() {
    run<ReportLoad>(loadReport(_inventory, _reports, _report, _warehouse, _from.date(), _to.date()), [this](ReportLoad loaded) {
        // Only the part this load brought is replaced; what the other reports loaded earlier stays
        // in its member.
        if (loaded.valuation) _valuation = std::move(loaded.valuation);
        if (loaded.belowMin) _belowMin = std::move(*loaded.belowMin);
        if (loaded.margin) _margin = std::move(loaded.margin);
        QWidget *body = _body();
        // The margin is a plain column of cards and needs a scroll area around it, while the other
        // two reports have a list that scrolls by itself.
        if (_report == "margin") body = scrolled(body);
        // A pull at the top of the results loads again, as F5 does.
        auto *area = qobject_cast<QAbstractScrollArea *>(body);
        // For the list reports the pull belongs to the list, found by the name reportList() gives
        // it. Without rows there is no list, and then no pull is connected.
        if (!area) area = body->findChild<QAbstractScrollArea *>(QStringLiteral("reportRows"));
        if (area) connect(new PullToRefresh(area), &PullToRefresh::pulled, this, [this] { refresh(); });
        setContent(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, body));
        return true;
    });
}

QWidget *InventoryReportsPage::_body() {
    if (_report == "value") return _valueBody();
    if (_report == "margin") return _marginBody();
    return _belowMinBody();
}

// Puts the totals above the rows. Without a stored valuation a default-constructed one stands in,
// which takes the same path as an answer without rows. _difference is set anew on each build,
// since the row belongs to the body being built.
QWidget *InventoryReportsPage::_valueBody() {
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::s);
    const rest::StockValuation valuation = _valuation.value_or(rest::StockValuation{});
    auto *amounts = new QWidget;
    auto *rows = new QVBoxLayout(amounts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new AmountRow(StockTexts::reportValue(), valuation.stockValue));
    rows->addWidget(new AmountRow(StockTexts::ledgerValue(), valuation.ledgerValue));
    // valuationGap() alone decides the colour: error when it reports a gap between stock and
    // ledger, success otherwise.
    _difference = new AmountRow(StockTexts::valueDifference(), valuation.difference,
                                   kelu::stock::valuationGap(valuation.difference) ? AppColor::error : AppColor::success);
    _difference->setObjectName(QStringLiteral("valuationDifference"));
    rows->addWidget(_difference);
    column->addWidget(new SectionCard(StockTexts::reportValue(), nullptr, amounts));
    if (valuation.rows.empty()) {
        column->addWidget(new EmptyView(StockTexts::noStockRows(), style()->standardIcon(QStyle::SP_FileDialogListView)));
    }
    std::vector<ReportListRow> shown;
    for (const rest::ValuationRow &row : valuation.rows) {
        // The second line joins warehouse, quantity and average cost: 4 pieces at 2.50 in "Main"
        // read about as "Main · 4 × 2.50", with the total value as the figure. The exact number
        // format is left to the text helpers.
        shown.push_back({QString::fromStdString(row.name),
                         QString::fromStdString(row.warehouse) + QStringLiteral(" · ") + qtyText(row.qty) + QStringLiteral(" × ") +
                             amountText(row.avgCost),
                         moneyText(row.totalValue), AppColor::primary, row.itemId});
    }
    // The list takes all the height that is left; without one, the stretch keeps the cards at the
    // top.
    if (!shown.empty()) column->addWidget(reportList(shown, _opener()), 1);
    else column->addStretch(1);
    return inner;
}

// Lays out whatever columns the server sent, one card per row. A result without rows shows only
// the empty view, even if it carries totals.
QWidget *InventoryReportsPage::_marginBody() {
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::s);
    if (!_margin || _margin->rows.empty()) {
        column->addWidget(new EmptyView(StockTexts::noPeriodData(), style()->standardIcon(QStyle::SP_FileDialogInfoView)));
        column->addStretch(1);
        return inner;
    }
    // The totals are optional: the card appears only for a JSON object with entries, whose keys
    // serve as the labels and whose values are all formatted as money.
    if (_margin->totals.is_object() && !_margin->totals.empty()) {
        auto *totals = new QWidget;
        auto *rows = new QVBoxLayout(totals);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const auto &[key, value] : _margin->totals.items()) {
            rows->addWidget(new DetailRow(QString::fromStdString(key), moneyText(asDouble(value))));
        }
        auto *card = new SectionCard(StockTexts::summary(), nullptr, totals);
        card->setObjectName(QStringLiteral("marginSummary"));
        column->addWidget(card);
    }
    for (const Json &row : _margin->rows) {
        auto *cells = new QWidget;
        auto *lines = new QVBoxLayout(cells);
        lines->setContentsMargins(0, 0, 0, 0);
        for (const rest::ReportColumn &col : _margin->columns) {
            // Cells are fetched by column key, so the column list sets the order of the lines and
            // a row's own key order does not matter.
            const Json &cell = jsonField(row, col.key);
            QString value;
            if (col.type == "money") value = moneyText(asDouble(cell));
            else value = cell.is_null() ? KitTexts::dash() : QString::fromStdString(asString(cell));
            lines->addWidget(new DetailRow(QString::fromStdString(col.label), value));
        }
        auto *card = new SectionCard(QString(), nullptr, cells, 12);
        card->setObjectName(QStringLiteral("marginRow"));
        column->addWidget(card);
    }
    column->addStretch(1);
    return inner;
}

// An empty list is the good outcome here, as no item is short, hence the apply icon in the empty
// view.
QWidget *InventoryReportsPage::_belowMinBody() {
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::s);
    if (_belowMin.empty()) {
        column->addWidget(new EmptyView(StockTexts::noBelowMin(), style()->standardIcon(QStyle::SP_DialogApplyButton)));
    }
    std::vector<ReportListRow> shown;
    for (const rest::BelowMinRow &row : _belowMin) {
        // The shortage is the minimum less the balance: a minimum of 10 with 3 in stock gives 7,
        // and a balance of -2 gives 12.
        shown.push_back({QString::fromStdString(row.name),
                         QString::fromStdString(row.sku) + StockTexts::minPart() + qtyText(row.minQty) + StockTexts::balancePart() +
                             qtyText(row.qty),
                         StockTexts::shortage() + qtyText(row.minQty - row.qty), AppColor::error, row.itemId});
    }
    if (!shown.empty()) column->addWidget(reportList(shown, _opener()), 1);
    else column->addStretch(1);
    return inner;
}

// Without _push the returned function is empty, which reportList() tests for on each click.
// Otherwise it guards the page with a QPointer, as the list keeps its own copy of the function.
std::function<void(std::int64_t)> InventoryReportsPage::_opener() {
    if (!_push) return {};
    QPointer<InventoryReportsPage> self = this;
    return [self](std::int64_t itemId) {
        if (self && self->_push) self->_push(Routes::movementsFor(itemId));
    };
}

}  // namespace kelu::features::stock
