// The receipt and payment vouchers of the back office: the voucher form, the two voucher lists
// with their detail, and the field receipt.
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/vouchers/field_receipt_page.h"
#include "features/vouchers/voucher_detail_page.h"
#include "features/vouchers/voucher_form_page.h"
#include "features/vouchers/voucher_list_page.h"
#include "features/vouchers/voucher_texts.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::vouchers {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kVouchersRoutes[] = {
    {"/erp/treasury/field-receipt", "FieldReceiptScreen", "erpFieldReceipt", RouteArg::lenientQuery, "party"},
    {"/erp/accounting/receipts", "ReceiptVouchersScreen", "erpReceiptVouchers"},
    {"/erp/accounting/receipts/new", "ReceiptVoucherFormScreen", "erpNewReceiptVoucher", RouteArg::none, "", false, "party"},
    {"/erp/accounting/receipts/:id", "ReceiptVoucherDetailScreen", "erpReceiptVoucher", RouteArg::id},
    {"/erp/accounting/payments", "PaymentVouchersScreen", "erpPaymentVouchers"},
    {"/erp/accounting/payments/new", "PaymentVoucherFormScreen", "erpNewPaymentVoucher", RouteArg::none, "", false, "party"},
    {"/erp/accounting/payments/:id", "PaymentVoucherDetailScreen", "erpPaymentVoucher", RouteArg::id},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kVouchersMenu[] = {
    {.section = ErpSection::documents, .order = 20, .icon = "call_received", .label = "erpReceiptVouchers",
     .route = "/erp/accounting/receipts", .terms = {MenuTerm::may("treasury.vouchers.view")}, .hub = true},
    {.section = ErpSection::documents, .order = 30, .icon = "call_made", .label = "erpPaymentVouchers",
     .route = "/erp/accounting/payments", .terms = {MenuTerm::may("treasury.vouchers.view")}, .hub = true},
    {.section = ErpSection::documents, .order = 40, .icon = "badge", .label = "erpFieldReceipt",
     .route = "/erp/treasury/field-receipt",
     .terms = {MenuTerm::may("treasury.vouchers.create"), MenuTerm::may("treasury.vouchers.post")}},
};

// The three clients share the one V2Api, and each call makes new clients, so two forms do not
// share theirs.
VoucherApis apisOver(const std::shared_ptr<V2Api> &api) {
    return VoucherApis{std::make_shared<TreasuryApi>(api), std::make_shared<PartiesApi>(api), std::make_shared<ReportsApi>(api)};
}

// A missing key gives an empty optional rather than 0, so a 0 that is really in the query still
// counts as a value. With "party" at 7 in the query the result is 7.
std::optional<std::int64_t> queryId(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    return found != context.query.end() ? std::optional<std::int64_t>(found->second) : std::nullopt;
}

}  // namespace

// The screen names given to addBackOfficePage have to match the second column of kVouchersRoutes
// letter for letter, since both are plain strings and the compiler does not compare them. The
// pages themselves are created inside the lambdas, from the PageContext handed in, so each call of
// a lambda yields a new page.
void registerPages(PageRegistry &registry) {
    registry.addTexts("VoucherTexts", VoucherTexts::table());
    registry.addBackOfficeRoutes(kVouchersRoutes);
    registry.addMenuEntries(kVouchersMenu);
    // One page class serves both kinds. The pair ties the screen name to the kind string that
    // isReceiptKind tests: "receipts" leads to the customer side and "payments" to the supplier
    // side. A swapped pair would still compile.
    for (const auto &[screen, kind] : {std::pair{"ReceiptVoucherFormScreen", "receipts"}, std::pair{"PaymentVoucherFormScreen", "payments"}}) {
        // The lambda outlives this loop, so it captures its own QString by value instead of
        // referring to the loop's variables.
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            // A "party" in the query reaches the form as an optional id; without it the form gets
            // an empty one.
            return new VoucherFormPage(voucherKind, apisOver(context.api), queryId(context, "party"), context.session);
        });
    }
    // The same pairing for the lists. Of the page classes built here, only the list is also given
    // context.push.
    for (const auto &[screen, kind] : {std::pair{"ReceiptVouchersScreen", "receipts"}, std::pair{"PaymentVouchersScreen", "payments"}}) {
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            // The list needs the treasury client alone, so it is built directly instead of through
            // apisOver, which would make the parties and reports clients as well.
            return new VoucherListPage(voucherKind, std::make_shared<TreasuryApi>(context.api), context.session, context.push);
        });
    }
    for (const auto &[screen, kind] : {std::pair{"ReceiptVoucherDetailScreen", "receipts"}, std::pair{"PaymentVoucherDetailScreen", "payments"}}) {
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            // The detail page takes a plain number, so a context without an id reaches it as 0.
            // The field receipt below differs: it is handed the optional as it stands.
            return new VoucherDetailPage(voucherKind, context.id.value_or(0), std::make_shared<TreasuryApi>(context.api), context.session);
        });
    }
    // This screen has no kind to tell apart, so it stands outside the loops and its lambda
    // captures nothing.
    registry.addBackOfficePage("FieldReceiptScreen", [](const PageContext &context) -> QWidget * {
        // The route hands a whole number of its "party" query over as the id, anything else as none.
        return new FieldReceiptPage(std::make_shared<TreasuryApi>(context.api), std::make_shared<PartiesApi>(context.api), context.id,
                                    context.session);
    });
}

}  // namespace kelu::features::vouchers
