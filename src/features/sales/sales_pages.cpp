// The back office's sales documents: the invoice and return form, the document details and the
// three lists, the receipt voucher detail and the sales reports.
#include "data/api/sales/sales_api.h"
#include "features/sales/receipt_detail_page.h"
#include "features/sales/sales_doc_detail.h"
#include "features/sales/sales_doc_form_page.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_list_page.h"
#include "features/sales/sales_report_page.h"
#include "features/sales/sales_titles.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::sales {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kSalesRoutes[] = {
    {"/erp/invoices", "InvoicesListScreen", "erpInvoices"},
    {"/erp/invoices/new", "SalesDocFormPage", "erpNewInvoice"},
    {"/erp/invoices/:id", "InvoiceDetailScreen", "erpInvoice", RouteArg::id},
    {"/erp/invoices/:id/edit", "SalesDocFormPage", "erpEditInvoice", RouteArg::id},
    {"/erp/returns", "ReturnsListScreen", "erpReturns"},
    {"/erp/returns/new", "SalesDocFormPage", "erpNewReturn", RouteArg::lenientQuery, "invoice", true, "invoice"},
    {"/erp/returns/:id", "ReturnDetailScreen", "erpSalesReturn", RouteArg::id},
    {"/erp/returns/:id/edit", "SalesDocFormPage", "erpEditReturn", RouteArg::id, "", true},
    {"/erp/receipts", "ReceiptsListScreen", "erpCashierReceipts"},
    {"/erp/receipts/:id", "ReceiptDetailPage", "erpReceiptVoucher", RouteArg::id},
    {"/erp/reports/by-cashier", "CashierReportScreen", "erpReportByUser"},
    {"/erp/reports/sales-by-period", "SalesReportPage", "erpSalesByPeriod"},
    {"/erp/reports/product-quantities", "ProductQtyReportScreen", "erpSalesByItem"},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kSalesMenu[] = {
    {.section = ErpSection::sales, .order = 10, .icon = "receipt_long", .label = "erpInvoices",
     .route = "/erp/invoices", .terms = {MenuTerm::may("sales.documents.view")}, .hub = true},
    {.section = ErpSection::sales, .order = 20, .icon = "assignment_return", .label = "erpReturns",
     .route = "/erp/returns", .terms = {MenuTerm::may("sales.documents.view")}, .hub = true},
    {.section = ErpSection::documents, .order = 10, .icon = "request_quote", .label = "erpCashierReceipts",
     .route = "/erp/receipts", .terms = {MenuTerm::may("treasury.vouchers.view")}},
    {.section = ErpSection::reports, .order = 10, .icon = "bar_chart", .label = "erpReportByUser",
     .route = "/erp/reports/by-cashier", .terms = {MenuTerm::may("reports.builder.view")}},
    {.section = ErpSection::reports, .order = 20, .icon = "insights", .label = "erpSalesByPeriod",
     .route = "/erp/reports/sales-by-period", .terms = {MenuTerm::may("reports.builder.view")}, .hub = true},
    {.section = ErpSection::reports, .order = 30, .icon = "inventory", .label = "erpSalesByItem",
     .route = "/erp/reports/product-quantities", .terms = {MenuTerm::may("reports.builder.view")}},
};

// The new and edit routes of both invoices and returns open the same form page, and these
// arguments are what tells them apart. For example, /erp/returns/new?invoice=5 fills invoiceId and
// leaves id alone, while /erp/returns/5/edit fills id and leaves invoiceId alone.
SalesFormArgs formArgs(const PageContext &context) {
    SalesFormArgs args;
    args.isReturn = context.returnFlag;
    // A return made from an invoice names it in the query; an edit names the document in the path.
    if (const auto invoice = context.query.find("invoice"); invoice != context.query.end()) {
        // The presence of the query entry decides, and it wins over an id in the path; the two are
        // not set together.
        args.invoiceId = invoice->second;
    } else {
        args.id = context.id;
    }
    return args;
}

}  // namespace

// Hands the registry the folder's texts, routes, menu entries and page factories. A route row
// names its screen by a string, and the factories below are added under those same strings, so a
// screen renamed in one place must be renamed in the other. A new screen needs a row in
// kSalesRoutes as well as a factory here.
void registerPages(PageRegistry &registry) {
    registry.addTexts("SalesTitles", SalesTitles::table());
    registry.addTexts("SalesDocTexts", SalesDocTexts::table());
    // The order of the rows matters: /erp/invoices/new stands before /erp/invoices/:id, so that
    // "new" is not taken for an id, and the returns do the same.
    registry.addBackOfficeRoutes(kSalesRoutes);
    registry.addMenuEntries(kSalesMenu);
    // std::pair deduces const char * from each literal, so names of different lengths still make
    // pairs of one type, as the braced list requires.
    for (const auto &[screen, kind] : {std::pair{"InvoicesListScreen", SalesList::invoices}, std::pair{"ReturnsListScreen", SalesList::returns},
                                       std::pair{"ReceiptsListScreen", SalesList::receipts}}) {
        // A plain copy for the lambda to capture by value, because the factory is kept and called
        // after the loop has ended.
        const SalesList list = kind;
        registry.addBackOfficePage(screen, [list](const PageContext &context) -> QWidget * {
            // Each opening makes a new page with its own APIs over the context's connection. The
            // page is returned without a parent, so placing it is up to the caller, and today is
            // left to its default, the local day.
            return new SalesListPage(list, SalesApis::over(context.api), context.session, context.push);
        });
    }
    // One factory serves the four form routes; formArgs reads the differences from the context at
    // the moment of opening.
    registry.addBackOfficePage("SalesDocFormPage", [](const PageContext &context) -> QWidget * {
        return new SalesDocFormPage(SalesApis::over(context.api), formArgs(context), context.session);
    });
    // The same pattern as the lists: three screen names over one page class, told apart by the
    // captured report. These pages get no push function, unlike the lists.
    for (const auto &[screen, kind] : {std::pair{"SalesReportPage", SalesReport::byPeriod},
                                       std::pair{"ProductQtyReportScreen", SalesReport::byItem},
                                       std::pair{"CashierReportScreen", SalesReport::byCashier}}) {
        const SalesReport report = kind;
        registry.addBackOfficePage(screen, [report](const PageContext &context) -> QWidget * {
            return new SalesReportPage(report, SalesApis::over(context.api), context.session);
        });
    }
    registry.addBackOfficePage("InvoiceDetailScreen", [](const PageContext &context) -> QWidget * {
        // The id is optional in the context, and a missing one becomes 0. The document kind and
        // the label are what make this shared detail class an invoice here and a return in the
        // last factory.
        return new SalesDocDetail(SalesApis::over(context.api), context.id.value_or(0), SalesApi::kInvoices,
                                  SalesDocTexts::invoiceLabel(), context.session, context.push);
    });
    registry.addBackOfficePage("ReceiptDetailPage", [](const PageContext &context) -> QWidget * {
        // The receipt detail gets no push function, while the two document details do.
        return new ReceiptDetailPage(SalesApis::over(context.api), context.id.value_or(0), context.session);
    });
    registry.addBackOfficePage("ReturnDetailScreen", [](const PageContext &context) -> QWidget * {
        // The kind must agree with the route's screen: the same number under kInvoices would ask
        // for an invoice instead of a return.
        return new SalesDocDetail(SalesApis::over(context.api), context.id.value_or(0), SalesApi::kReturns,
                                  SalesDocTexts::returnLabel(), context.session, context.push);
    });
}

}  // namespace kelu::features::sales
