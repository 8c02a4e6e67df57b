/*
 * Builds the treasury requests and reads their replies along two routes. Cash accounts and fund
 * transfers have fixed paths and go through a RestCollectionOf each, which also takes the
 * idempotency key. Vouchers have a path that depends on the caller's kind, so they build it with
 * kindPath and call V2Api directly, as do the cheque and cash position calls; there the key
 * travels in V2PostOptions. Lists drop or pass filters through the endpoint helpers, and the
 * cancel calls return only the status text of the reply.
 */
#include "data/api/treasury/treasury_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

#include <QUrl>

namespace kelu {

using namespace endpoint;

namespace {

// Bare collection names: these constants hold no connection, so each call passes *_api along.
const RestCollectionOf<rest::CashAccount> kCashAccounts(QStringLiteral("cash-accounts"));
const RestCollectionOf<rest::FundTransfer> kFundTransfers(QStringLiteral("fund-transfers"));

// A caller's text as one path segment, whatever it holds.
QString segment(const QString &value) {
    // Percent-encoding also covers the slash, so "a/b" becomes "a%2Fb" and stays one segment. The
    // encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The collection's own path, used to list and create: "receipts" gives "/receipts".
QString kindPath(const QString &kind) { return QLatin1Char('/') + segment(kind); }

// The path of one voucher, with an action after the id if one is named. Only the kind is encoded
// here; the action is passed on as it is, which suits the literals "post" and "cancel" used below.
QString kindPath(const QString &kind, std::int64_t id, const QString &action = {}) {
    return idPath(segment(kind), id, action);
}

}  // namespace

TreasuryApi::TreasuryApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

// Cash accounts.

QCoro::Task<std::vector<rest::CashAccount>> TreasuryApi::cashAccounts(
    std::optional<QString> type, std::optional<QString> currency, bool withInactive) {
    Json query = Json::object();
    query["type"] = text(type);
    query["currency"] = text(currency);
    // The key is present only when inactive accounts are wanted; no 0 is sent otherwise.
    if (withInactive) query["with_inactive"] = 1;
    co_return co_await kCashAccounts.list(*_api, std::move(query));
}

QCoro::Task<rest::CashAccount> TreasuryApi::saveCashAccount(Json body,
                                                            std::optional<std::int64_t> id,
                                                            QString idempotencyKey) {
    co_return co_await kCashAccounts.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

// Vouchers.

QCoro::Task<Paginated<rest::Voucher>> TreasuryApi::vouchers(QString kind, VoucherListQuery query) {
    Json params = Json::object();
    params["status"] = text(query.status);
    params["party_id"] = number(query.partyId);
    params["from"] = apiDate(query.from);
    params["to"] = apiDate(query.to);
    params["q"] = text(query.q);
    params["sort"] = "document_date:desc";
    // Page and page size are plain ints and so go out with each request, 1 and 50 unless the
    // caller sets them.
    params["page"] = query.page;
    params["per_page"] = query.perPage;
    params["branch_id"] = number(query.branchId);
    params["purpose"] = text(query.purpose);
    params["pos_session_id"] = number(query.posSessionId);
    // Paginated::fromBody reads the whole envelope, so getEnvelope is used here, where voucher()
    // hands the result of get to one().
    const Json envelope = co_await _api->getEnvelope(kindPath(kind), std::move(params));
    co_return Paginated<rest::Voucher>::fromBody(envelope, rest::Voucher::fromJson);
}

QCoro::Task<rest::Voucher> TreasuryApi::voucher(QString kind, std::int64_t id) {
    co_return one<rest::Voucher>(co_await _api->get(kindPath(kind, id)));
}

QCoro::Task<rest::Voucher> TreasuryApi::createVoucher(QString kind, VoucherDraft draft, QString idempotencyKey) {
    Json body = Json::object();
    // An absent party or contra account and an empty reference or notes leave their keys out. The
    // role, purpose and date are written whatever they hold, so an empty one reaches the server as
    // "".
    if (draft.partyId) body["party_id"] = *draft.partyId;
    body["party_role"] = draft.partyRole.toStdString();
    body["purpose"] = draft.purpose.toStdString();
    if (draft.contraAccountId) body["contra_account_id"] = *draft.contraAccountId;
    body["document_date"] = draft.documentDate.toStdString();
    if (!draft.reference.isEmpty()) body["reference"] = draft.reference.toStdString();
    if (!draft.notes.isEmpty()) body["notes"] = draft.notes.toStdString();
    // Lines keep the order of the draft; a draft without lines sends an empty array, not a missing
    // key.
    Json lines = Json::array();
    for (const rest::VoucherLineInput &line : draft.lines) lines.push_back(line.toJson());
    body["lines"] = std::move(lines);
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    co_return one<rest::Voucher>(co_await _api->post(kindPath(kind), std::move(body), options));
}

QCoro::Task<rest::Voucher> TreasuryApi::postVoucher(
    QString kind, std::int64_t id, std::optional<std::vector<rest::SettlementInput>> settlements, QString idempotencyKey) {
    std::optional<Json> body;
    // Presence decides, not size: no list means no body, while an empty list is still sent as
    // {"settlements": []}.
    if (settlements) {
        Json list = Json::array();
        for (const rest::SettlementInput &settlement : *settlements) {
            list.push_back(settlement.toJson());
        }
        const Json withSettlements = {{"settlements", std::move(list)}};
        body = withSettlements;
    }
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    co_return one<rest::Voucher>(
        co_await _api->post(kindPath(kind, id, QStringLiteral("post")), std::move(body), options));
}

QCoro::Task<std::vector<rest::OpenDocument>> TreasuryApi::openDocuments(QString kind,
                                                                        std::int64_t partyId,
                                                                        QString role) {
    // The party id comes last here, which idPath does not build: party 12 of the receipts gives
    // "/receipts/open-documents/12".
    const QString path =
        kindPath(kind) + QStringLiteral("/open-documents/") + QString::number(partyId);
    const Json query = {{"role", text(role)}};
    co_return many<rest::OpenDocument>(co_await _api->get(path, query));
}

// Cheques.

QCoro::Task<std::vector<rest::ChequeDue>> TreasuryApi::chequesDue(
    int days, std::optional<QString> direction) {
    Json query = Json::object();
    // The day count is sent even when it is 0.
    query["days"] = days;
    query["direction"] = text(direction);
    co_return many<rest::ChequeDue>(
        co_await _api->get(QStringLiteral("/treasury/cheques-due"), std::move(query)));
}

QCoro::Task<rest::Cheque> TreasuryApi::chequeAction(std::int64_t chequeId, QString action,
                                                    std::optional<std::int64_t> cashAccountId, QString idempotencyKey) {
    // Without a cash account the body is still an empty object, unlike postVoucher, which sends
    // none.
    Json body = Json::object();
    if (cashAccountId) body["cash_account_id"] = *cashAccountId;
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    // The action is the caller's text, so it is encoded here before idPath puts it after the
    // cheque's id, as in cheques, 8, "deposit".
    co_return one<rest::Cheque>(co_await _api->post(
        idPath(QStringLiteral("cheques"), chequeId, segment(action)), std::move(body), options));
}

QCoro::Task<rest::CashPosition> TreasuryApi::cashPosition(std::optional<QDate> asOf) {
    const Json query = {{"as_of", apiDate(asOf)}};
    co_return one<rest::CashPosition>(
        co_await _api->get(QStringLiteral("/treasury/cash-position"), query));
}

// Fund transfers.

QCoro::Task<Paginated<rest::FundTransfer>> TreasuryApi::fundTransfers(
    int page, std::optional<std::int64_t> posSessionId) {
    Json query = Json::object();
    query["page"] = page;
    // The page size is fixed, so page 3 starts at the 101st transfer.
    query["per_page"] = kFundTransfersPerPage;
    query["pos_session_id"] = number(posSessionId);
    co_return co_await kFundTransfers.page(*_api, std::move(query));
}

QCoro::Task<rest::FundTransfer> TreasuryApi::fundTransfer(std::int64_t id) {
    co_return co_await kFundTransfers.get(*_api, id);
}

QCoro::Task<rest::FundTransfer> TreasuryApi::createFundTransfer(FundTransferDraft draft, QString idempotencyKey) {
    Json body = Json::object();
    // Both account ids and the amount are sent as the draft holds them, its zero defaults
    // included. The target amount and the fee are tested for presence, so a fee of 0 is sent and
    // an unset one is left out.
    body["from_cash_account_id"] = draft.fromCashAccountId;
    body["to_cash_account_id"] = draft.toCashAccountId;
    body["amount"] = draft.amount;
    if (draft.toAmount) body["to_amount"] = *draft.toAmount;
    if (draft.feeAmount) body["fee_amount"] = *draft.feeAmount;
    body["document_date"] = draft.documentDate.toStdString();
    if (!draft.notes.isEmpty()) body["notes"] = draft.notes.toStdString();
    // With the flag the one request both creates and posts the transfer; without it the key is
    // absent and postFundTransfer is the separate step.
    if (draft.post) body["post"] = true;
    co_return co_await kFundTransfers.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::FundTransfer> TreasuryApi::postFundTransfer(std::int64_t id, QString idempotencyKey) {
    // std::nullopt stands for no body: posting a transfer takes only its id and the key.
    co_return co_await kFundTransfers.act(*_api, id, QStringLiteral("post"), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<QString> TreasuryApi::cancelVoucher(QString kind, std::int64_t id, QString reason, QString idempotencyKey) {
    // The double braces make an object with one member, "reason"; an empty reason is sent as "".
    const Json body = {{"reason", reason.toStdString()}};
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    const Json data = co_await _api->post(kindPath(kind, id, QStringLiteral("cancel")), body, options);
    co_return textOf(data, "status");
}

QCoro::Task<QString> TreasuryApi::cancelFundTransfer(std::int64_t id, QString reason, QString idempotencyKey) {
    const Json body = {{"reason", reason.toStdString()}};
    // actData gives the reply as raw Json, where act would read it as a FundTransfer; only the
    // status is needed here.
    const Json data = co_await kFundTransfers.actData(*_api, id, QStringLiteral("cancel"), body, std::move(idempotencyKey));
    co_return textOf(data, "status");
}

}  // namespace kelu
