// The back office's sales documents: the invoice and return form, the document details and the
// three lists, the receipt voucher detail and the sales reports.
#include "core/l10n/sales_doc_texts.h"
#include "data/api/sales/sales_api.h"
#include "features/sales/receipt_detail_screen.h"
#include "features/sales/sales_doc_detail.h"
#include "features/sales/sales_doc_form_screen.h"
#include "features/sales/sales_list_screen.h"
#include "features/sales/sales_report_screen.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::sales {

namespace {

SalesFormArgs formArgs(const PageContext &context) {
    SalesFormArgs args;
    args.isReturn = context.returnFlag;
    // A return made from an invoice names it in the query; an edit names the document in the path.
    if (const auto invoice = context.query.find("invoice"); invoice != context.query.end()) {
        args.invoiceId = invoice->second;
    } else {
        args.id = context.id;
    }
    return args;
}

}  // namespace

void registerPages(PageRegistry &registry) {
    for (const auto &[screen, kind] : {std::pair{"InvoicesListScreen", SalesList::invoices}, std::pair{"ReturnsListScreen", SalesList::returns},
                                       std::pair{"ReceiptsListScreen", SalesList::receipts}}) {
        const SalesList list = kind;
        registry.addBackOfficePage(screen, [list](const PageContext &context) -> QWidget * {
            return new SalesListScreen(list, SalesApis::over(context.api), context.session, context.push);
        });
    }
    registry.addBackOfficePage("SalesDocFormScreen", [](const PageContext &context) -> QWidget * {
        return new SalesDocFormScreen(SalesApis::over(context.api), formArgs(context), context.session);
    });
    for (const auto &[screen, kind] : {std::pair{"SalesReportScreen", SalesReport::byPeriod},
                                       std::pair{"ProductQtyReportScreen", SalesReport::byItem},
                                       std::pair{"CashierReportScreen", SalesReport::byCashier}}) {
        const SalesReport report = kind;
        registry.addBackOfficePage(screen, [report](const PageContext &context) -> QWidget * {
            return new SalesReportScreen(report, SalesApis::over(context.api), context.session);
        });
    }
    registry.addBackOfficePage("InvoiceDetailScreen", [](const PageContext &context) -> QWidget * {
        return new SalesDocDetail(SalesApis::over(context.api), context.id.value_or(0), SalesApi::kInvoices,
                                  SalesDocTexts::invoiceLabel(), context.session, context.push);
    });
    registry.addBackOfficePage("ReceiptDetailScreen", [](const PageContext &context) -> QWidget * {
        return new ReceiptDetailScreen(SalesApis::over(context.api), context.id.value_or(0), context.session);
    });
    registry.addBackOfficePage("ReturnDetailScreen", [](const PageContext &context) -> QWidget * {
        return new SalesDocDetail(SalesApis::over(context.api), context.id.value_or(0), SalesApi::kReturns,
                                  SalesDocTexts::returnLabel(), context.session, context.push);
    });
}

}  // namespace kelu::features::sales
