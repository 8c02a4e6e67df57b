// TreasuryApi: the treasury module of the tenant API over V2Api: cash accounts, receipt and
// payment vouchers with their payment lines, their settlement against open documents, cheques
// falling due and the actions on them, fund transfers between cash accounts, and the cash
// position.
//
// Stateless: each call builds one path, query or body and makes one V2Api call. Failures are
// V2Api's ApiException, passed on unchanged; a reply of the wrong shape reads as defaults. A
// voucher's and a fund transfer's create take the form's idempotency key of its submission.
// Voucher operations take a kind, the first path segment: kReceipts (money received from
// customers) or kPayments (money paid to suppliers).
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/treasury/cash_account.h"
#include "data/models/treasury/cash_position.h"
#include "data/models/treasury/cheque.h"
#include "data/models/treasury/fund_transfer.h"
#include "data/models/treasury/open_document.h"
#include "data/models/treasury/voucher.h"
#include "data/models/treasury/voucher_input.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

// The filters and page of a voucher list; each filter left out when absent or empty.
struct VoucherListQuery {
    std::optional<QString> status;
    std::optional<std::int64_t> partyId;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> q;
    int page = 1;
    int perPage = 50;
    // Set by no caller today.
    std::optional<std::int64_t> branchId;
    std::optional<QString> purpose;
    std::optional<std::int64_t> posSessionId;
};

// A new voucher, sent as a draft.
struct VoucherDraft {
    // "yyyy-MM-dd"
    QString documentDate;
    std::vector<rest::VoucherLineInput> lines;
    std::optional<std::int64_t> partyId;
    // "customer" for receipts, "supplier" for payments.
    QString partyRole;
    QString purpose;
    std::optional<std::int64_t> contraAccountId;
    QString reference;
    QString notes;
};

// A new transfer between two cash accounts.
struct FundTransferDraft {
    std::int64_t fromCashAccountId = 0;
    std::int64_t toCashAccountId = 0;
    double amount = 0;
    // The amount received in the target account's currency, when it differs.
    std::optional<double> toAmount;
    std::optional<double> feeAmount;
    // "yyyy-MM-dd"
    QString documentDate;
    QString notes;
    // Post it at once.
    bool post = false;
};

class TreasuryApi {
public:
    static inline const QString kReceipts = QStringLiteral("receipts");
    static inline const QString kPayments = QStringLiteral("payments");
    static constexpr int kFundTransfersPerPage = 50;

    explicit TreasuryApi(std::shared_ptr<V2Api> api);

    // Cash accounts; inactive ones only withInactive.
    QCoro::Task<std::vector<rest::CashAccount>> cashAccounts(std::optional<QString> type = {},
                                                             std::optional<QString> currency = {},
                                                             bool withInactive = false);
    // No id: create; an id: replace. An empty key lets the transport make one for the call.
    QCoro::Task<rest::CashAccount> saveCashAccount(Json body, std::optional<std::int64_t> id,
                                                   QString idempotencyKey = {});

    // Vouchers.
    QCoro::Task<Paginated<rest::Voucher>> vouchers(QString kind, VoucherListQuery query = {});
    QCoro::Task<rest::Voucher> voucher(QString kind, std::int64_t id);
    // idempotencyKey: the form's key of one submission, sent again on its retries (empty: a new
    // key for this call); the same for a fund transfer.
    QCoro::Task<rest::Voucher> createVoucher(QString kind, VoucherDraft draft, QString idempotencyKey = {});
    // No settlements: no body. idempotencyKey: the action's, sent again on its retries (empty: a
    // new key for this call); the same for the cancel and a fund transfer's post and cancel.
    QCoro::Task<rest::Voucher> postVoucher(
        QString kind, std::int64_t id,
        std::optional<std::vector<rest::SettlementInput>> settlements = {}, QString idempotencyKey = {});
    // POST /{kind}/{id}/cancel with {"reason"}; the voucher's new status.
    QCoro::Task<QString> cancelVoucher(QString kind, std::int64_t id, QString reason, QString idempotencyKey = {});
    // role: "customer" or "supplier".
    QCoro::Task<std::vector<rest::OpenDocument>> openDocuments(QString kind, std::int64_t partyId,
                                                               QString role);

    // Cheques. direction: "received" or "issued"; none for both.
    QCoro::Task<std::vector<rest::ChequeDue>> chequesDue(int days,
                                                         std::optional<QString> direction = {});
    // action: "deposit", "collect", "clear", "return" or "cancel". idempotencyKey: the step's,
    // sent again on its retries (empty: a new key for this call).
    QCoro::Task<rest::Cheque> chequeAction(std::int64_t chequeId, QString action,
                                           std::optional<std::int64_t> cashAccountId = {}, QString idempotencyKey = {});
    QCoro::Task<rest::CashPosition> cashPosition(std::optional<QDate> asOf = {});

    // Fund transfers.
    QCoro::Task<Paginated<rest::FundTransfer>> fundTransfers(
        int page, std::optional<std::int64_t> posSessionId = {});
    QCoro::Task<rest::FundTransfer> fundTransfer(std::int64_t id);
    QCoro::Task<rest::FundTransfer> createFundTransfer(FundTransferDraft draft, QString idempotencyKey = {});
    QCoro::Task<rest::FundTransfer> postFundTransfer(std::int64_t id, QString idempotencyKey = {});
    // The transfer's new status.
    QCoro::Task<QString> cancelFundTransfer(std::int64_t id, QString reason, QString idempotencyKey = {});

private:
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
