/*
 * Shows inventory transfers as a paged list by filling a ListPageDecl and handing it to the
 * ListPage base. The base needs that declaration before the page exists, so the public constructor
 * builds it in a lambda and delegates to the private one. Filter bar and loader meet in one shared
 * StatusDocFilterState: changeFilter overwrites it and refreshes, and the loader reads it on each
 * page request.
 */
#include "features/stock/stock_transfers_page.h"

#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_paths.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_texts.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/status_doc_filters.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// An open end of the date range stays nullopt, so the request gets no day for that side.
std::optional<QDate> dayOf(const std::optional<CalendarDay> &day) {
    return day ? std::optional<QDate>(toQDate(*day)) : std::nullopt;
}

}  // namespace

QVariant transferRowData(const rest::StockTransferDoc &doc, int role) {
    switch (role) {
    case Qt::DisplayRole:
    // A document with an empty number and id 17 shows the draft prefix followed by 17.
    case StockRole::title: return titleOr(doc.number, StockTexts::stockDraftHash(), doc.id);
    case StockRole::chips: {
        std::vector<StockMark> chips;
        // Pushed before the status chip, so a document in transit has two chips with this one
        // first; other documents have the status chip alone.
        if (doc.inTransit) chips.push_back({StockTexts::stockInTransit(), AppColor::amber});
        const DocStatusLook look = docStatusLook(QString::fromStdString(doc.status));
        chips.push_back({look.label, look.colour});
        return stockMarks(chips);
    }
    case StockRole::lines:
        return stockMarks({{Fmt::date(doc.documentDate) + QStringLiteral(" · ") + QString::number(doc.lines.size()) +
                                StockTexts::transferLinesSuffix(),
                            QColor()}});
    case StockRole::chevron: return true;
    default: return {};
    }
}

// Carries the prepared parts from the lambda to the private constructor. The filter here is the
// same object the loader inside decl has captured, and the page keeps it as _filter.
struct StockTransfersPage::Setup {
    ListPageDecl decl;
    std::function<void(const std::string &)> go;
    std::shared_ptr<StatusDocFilterState> filter;
};

StockTransfersPage::StockTransfersPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                                           std::function<void(const std::string &)> push, std::function<CalendarDay()> today,
                                           QWidget *parent)
    : StockTransfersPage(
          [&] {
              Setup setup;
              setup.filter = std::make_shared<StatusDocFilterState>(StatusDocFilterState::thisMonth(today()));
              ListPageDecl &decl = setup.decl;
              decl.page.title = StockTexts::transfersTitle();
              decl.page.objectName = QStringLiteral("stockTransfers");
              decl.page.viewPermission = "inventory.transfers.view";
              decl.page.lockText = StockTexts::transfersNoRight();
              decl.page.loadFailedText = StockTexts::stockLoadFailed();
              decl.page.emptyText = StockTexts::noTransfers();
              decl.pageSize = InventoryApi::kTransfersPerPage;
              std::shared_ptr<StatusDocFilterState> filter = setup.filter;
              // Captures the shared pointers and not the page, which isn't constructed yet when
              // this lambda is made. The ListQuery goes unnamed because status and dates come from
              // the shared filter, read at call time.
              decl.load = ListRows::pages<rest::StockTransferDoc>([inventory, filter](int page, ListQuery) {
                  std::optional<QString> status;
                  if (filter->status) status = QString::fromStdString(*filter->status);
                  return inventory->transfers(page, status, dayOf(filter->from), dayOf(filter->to));
              });
              decl.rows = ListRows::roles<rest::StockTransferDoc>(&transferRowData);
              decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new StockRowDelegate(parent); };
              decl.open = ListRows::opens<rest::StockTransferDoc>(
                  [](const rest::StockTransferDoc &row) { return Paths::stockTransferDetail(row.id); });
              decl.create = ListCreate{StockTexts::newTransfer(), "inventory.transfers.create",
                                       [](ListPage &page) { page.openOver("/erp/inventory/transfers/new"); }};
              // A detail opened from a row: the list loads again when it closes, whatever it did.
              decl.rowReload = ListReload::always;
              setup.go = push;
              return setup;
          }(),
          std::move(session), today) {
    // The delegated constructor builds the base without a parent, so it is set once that has
    // finished.
    setParent(parent);
}

StockTransfersPage::StockTransfersPage(Setup setup, std::optional<AppSession> session, std::function<CalendarDay()>)
    : ListPage(std::move(setup.decl), std::move(session), setup.go), _filter(setup.filter) {
    // A locked page gets no filter bar: _bar stays null, which is why changeFilter tests it.
    if (locked()) return;
    // The QPointer turns null when the page is destroyed, so a late callback from the bar does
    // nothing.
    QPointer<StockTransfersPage> self = this;
    _bar = new StatusDocFilters(*_filter, [self](StatusDocFilterState value) {
        if (self) self->changeFilter(std::move(value));
    }, StockTexts::docNumberHint());
    // The transfers have no search by number: the bar's search field stays hidden.
    _bar->search()->hide();
    top()->insertWidget(0, _bar);
}

// Assigns through _filter and must not replace the pointer: the loader holds the same object and
// would go on reading the old one. The assignment also has to come before refresh(), so that the
// new load sees the new dates and status.
void StockTransfersPage::changeFilter(StatusDocFilterState value) {
    *_filter = std::move(value);
    if (_bar) _bar->setValue(*_filter);
    if (controller()) controller()->refresh();
}

}  // namespace kelu::features::stock
