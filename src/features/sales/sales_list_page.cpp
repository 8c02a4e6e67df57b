/*
 * Builds one page class into three lists by turning the list kind into a ListPageDecl: titles,
 * rights, loader, row painter, routes opened from a row. The public constructor assembles that
 * declaration in a Setup and delegates to the private one, which hands it to ListPage and adds the
 * filter bar. The filter state sits behind a shared_ptr held by both the page and the loader, so a
 * changed filter reaches the next request without rebuilding the declaration. A filter change must
 * therefore be written to that state before the list is refreshed.
 */
#include "features/sales/sales_list_page.h"

#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_list_rows.h"
#include "features/sales/sales_paths.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/doc_filters.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/navigation/routes.h"

#include <QPointer>
#include <QStyle>

namespace kelu::features::sales {

namespace {

// Feeds both decl.pageSize and the perPage of each query; the two must stay equal so that page
// numbers mean the same to the list and to the server.
constexpr int kListPageSize = 25;

// Receipts leave the switch by break and take the last return, so the function returns a value on
// every path.
QString listTitle(SalesList kind) {
    switch (kind) {
    case SalesList::invoices: return SalesDocTexts::invoicesTitle();
    case SalesList::returns: return SalesDocTexts::salesDocReturnsTitle();
    case SalesList::receipts: break;
    }
    return SalesDocTexts::receiptsTitle();
}

QString listEmptyText(SalesList kind) {
    switch (kind) {
    case SalesList::invoices: return SalesDocTexts::salesDocNoInvoices();
    case SalesList::returns: return SalesDocTexts::noReturns();
    case SalesList::receipts: break;
    }
    return SalesDocTexts::noVouchers();
}

// An absent value stays absent, so no status is set on the query; a present one is converted even
// when it is empty.
std::optional<QString> given(const std::optional<std::string> &text) {
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

}  // namespace

// Carries what the public constructor prepares to the private one, because ListPage needs a
// finished declaration before the body of any constructor runs.
struct SalesListPage::Setup {
    ListPageDecl decl;
    std::function<void(const std::string &)> go;
    // Shared with the loader lambda inside decl: both must point to the same state, or the list
    // would go on loading with the first filter.
    std::shared_ptr<DocFilterState> filter;
    SalesList kind = SalesList::invoices;
    SalesApis apis;
    std::function<CalendarDay()> today;
};

SalesListPage::SalesListPage(SalesList kind, SalesApis apis, std::optional<AppSession> session,
                                 std::function<void(const std::string &)> push, std::function<CalendarDay()> today,
                                 QWidget *parent)
    : SalesListPage(
          [&] {
              Setup setup;
              setup.kind = kind;
              setup.apis = apis;
              setup.today = today;
              // today() is called here for the starting filter, while the callable itself is kept
              // in setup.today for the bar.
              setup.filter = std::make_shared<DocFilterState>(DocFilterState::today(today()));
              setup.go = std::move(push);
              const bool receipts = kind == SalesList::receipts;
              const bool isReturn = kind == SalesList::returns;
              ListPageDecl &decl = setup.decl;
              decl.page.title = listTitle(kind);
              decl.page.objectName = receipts ? QStringLiteral("receiptsList") : isReturn ? QStringLiteral("returnsList")
                                                                                          : QStringLiteral("invoicesList");
              decl.page.viewPermission = receipts ? "treasury.vouchers.view" : "sales.documents.view";
              decl.page.lockText = receipts ? SalesDocTexts::noViewVouchers() : SalesDocTexts::noViewDocs();
              decl.page.emptyText = listEmptyText(kind);
              decl.pageSize = kListPageSize;
              // The loaders capture this pointer and not the page, which is not constructed yet
              // while the declaration is being built.
              std::shared_ptr<DocFilterState> filter = setup.filter;
              if (receipts) {
                  std::shared_ptr<TreasuryApi> treasury = std::make_shared<TreasuryApi>(apis.v2);
                  decl.load = ListRows::pages<rest::Voucher>([treasury, filter](int page, ListQuery) {
                      // The query is built anew on each call from the current filter, so page 2
                      // asks with the same status, dates and search as page 1 unless the filter
                      // changed. The filter's salesman is not passed on for vouchers, and the bar
                      // gets no salesmen loader for them either.
                      VoucherListQuery query;
                      query.status = given(filter->status);
                      query.from = toQDate(filter->from);
                      query.to = toQDate(filter->to);
                      // An empty search leaves q unset instead of sending an empty text.
                      if (!filter->search.empty()) query.q = QString::fromStdString(filter->search);
                      query.page = page;
                      query.perPage = kListPageSize;
                      return treasury->vouchers(TreasuryApi::kReceipts, query);
                  });
                  decl.rows = ListRows::roles<rest::Voucher>([](const rest::Voucher &row, int role) { return voucherRowData(row, role); });
                  decl.open = ListRows::opens<rest::Voucher>([](const rest::Voucher &row) { return Paths::receiptDetail(row.id); });
              } else {
                  std::shared_ptr<SalesApi> sales = apis.sales;
                  // Picked once and captured by value; invoices and returns share the loader below
                  // and differ only in this kind.
                  const QString docKind = isReturn ? SalesApi::kReturns : SalesApi::kInvoices;
                  decl.load = ListRows::pages<rest::SalesDoc>([sales, filter, docKind](int page, ListQuery) {
                      SalesListQuery query;
                      query.status = given(filter->status);
                      query.salesmanId = filter->salesmanId;
                      query.from = toQDate(filter->from);
                      query.to = toQDate(filter->to);
                      if (!filter->search.empty()) query.q = QString::fromStdString(filter->search);
                      query.page = page;
                      query.perPage = kListPageSize;
                      return sales->list(docKind, query);
                  });
                  decl.rows = ListRows::roles<rest::SalesDoc>(
                      [isReturn](const rest::SalesDoc &row, int role) { return salesDocRowData(row, isReturn, role); });
                  decl.open = ListRows::opens<rest::SalesDoc>([isReturn](const rest::SalesDoc &row) {
                      return isReturn ? Paths::returnDetail(row.id) : Routes::invoiceDetail(row.id);
                  });
                  // Only this branch sets decl.create, so the receipts list offers no new
                  // document.
                  const std::string newRoute = isReturn ? "/erp/returns/new" : "/erp/invoices/new";
                  decl.create = ListCreate{isReturn ? SalesDocTexts::newReturn() : SalesDocTexts::newInvoice(), "sales.documents.create",
                                           [newRoute](ListPage &page) { page.openOver(newRoute); }};
              }
              decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new SalesRowDelegate(parent); };
              // A detail opened from a row: the list loads again when it closes, whatever it did.
              decl.rowReload = ListReload::always;
              return setup;
          }(),
          std::move(session)) {
    // The private constructor takes no parent, so it is set once the page is built.
    setParent(parent);
}

// Only decl is moved out of setup; go, filter, kind, apis and today are separate members and are
// still read after that move.
SalesListPage::SalesListPage(Setup setup, std::optional<AppSession> session)
    : ListPage(std::move(setup.decl), std::move(session), setup.go), _filter(setup.filter) {
    // Without the view right no bar is made and _bar stays null, which is why changeFilter tests
    // it.
    if (locked()) return;
    // Stays an empty function for receipts; invoices and returns fill it with the parties request.
    DocFilters::SalesmenLoader salesmen;
    if (setup.kind != SalesList::receipts) {
        std::shared_ptr<PartiesApi> parties = setup.apis.parties;
        salesmen = [parties] { return parties->salesmen(); };
    }
    // The bar's callback holds a guarded pointer, so a call that comes after the page is gone does
    // nothing.
    QPointer<SalesListPage> self = this;
    _bar = new DocFilters(*_filter, [self](DocFilterState value) {
        if (self) self->changeFilter(std::move(value));
    }, salesmen, setup.today);
    top()->addWidget(_bar);
}

void SalesListPage::changeFilter(DocFilterState value) {
    *_filter = std::move(value);
    // Brings the bar in line when the change came from elsewhere than the bar itself. The state is
    // stored first because the refresh below runs the loader, which reads it.
    if (_bar) _bar->setValue(*_filter);
    if (controller()) controller()->refresh();
}

}  // namespace kelu::features::sales
