// The receipt and payment vouchers of the back office: the voucher form, the two voucher lists
// with their detail, and the field receipt.
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/vouchers/field_receipt_page.h"
#include "features/vouchers/voucher_detail_page.h"
#include "features/vouchers/voucher_form_page.h"
#include "features/vouchers/voucher_list_page.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::vouchers {

namespace {

VoucherApis apisOver(const std::shared_ptr<V2Api> &api) {
    return VoucherApis{std::make_shared<TreasuryApi>(api), std::make_shared<PartiesApi>(api), std::make_shared<ReportsApi>(api)};
}

std::optional<std::int64_t> queryId(const PageContext &context, const char *key) {
    const auto found = context.query.find(key);
    return found != context.query.end() ? std::optional<std::int64_t>(found->second) : std::nullopt;
}

}  // namespace

void registerPages(PageRegistry &registry) {
    for (const auto &[screen, kind] : {std::pair{"ReceiptVoucherFormScreen", "receipts"}, std::pair{"PaymentVoucherFormScreen", "payments"}}) {
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            return new VoucherFormPage(voucherKind, apisOver(context.api), queryId(context, "party"), context.session);
        });
    }
    for (const auto &[screen, kind] : {std::pair{"ReceiptVouchersScreen", "receipts"}, std::pair{"PaymentVouchersScreen", "payments"}}) {
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            return new VoucherListPage(voucherKind, std::make_shared<TreasuryApi>(context.api), context.session, context.push);
        });
    }
    for (const auto &[screen, kind] : {std::pair{"ReceiptVoucherDetailScreen", "receipts"}, std::pair{"PaymentVoucherDetailScreen", "payments"}}) {
        const QString voucherKind = QString::fromLatin1(kind);
        registry.addBackOfficePage(screen, [voucherKind](const PageContext &context) -> QWidget * {
            return new VoucherDetailPage(voucherKind, context.id.value_or(0), std::make_shared<TreasuryApi>(context.api), context.session);
        });
    }
    registry.addBackOfficePage("FieldReceiptScreen", [](const PageContext &context) -> QWidget * {
        // The route hands a whole number of its "party" query over as the id, anything else as none.
        return new FieldReceiptPage(std::make_shared<TreasuryApi>(context.api), std::make_shared<PartiesApi>(context.api), context.id,
                                    context.session);
    });
}

}  // namespace kelu::features::vouchers
