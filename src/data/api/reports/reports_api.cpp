/*
 * Turns ledger and report calls into requests and reads the replies into typed results. Accounts
 * and journal entries use constant collection objects for their standard requests; the statement
 * borrows only the account path, and the remaining endpoints go to V2Api by full path. Reports
 * over a period share dateRange for their query. Nothing is cached, and the tasks use V2Api by
 * reference, so it must stay alive until they finish.
 */
#include "data/api/reports/reports_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

#include <QUrl>

namespace kelu {

using namespace endpoint;

namespace {

const RestCollectionOf<rest::LedgerAccount> kAccounts(QStringLiteral("accounts"));
const RestCollectionOf<rest::JournalEntry> kJournalEntries(QStringLiteral("journal-entries"));

// Puts both dates in first; runCatalog relies on this when it lays its filters over them.
Json dateRange(const QDate &from, const QDate &to) {
    Json query = Json::object();
    query["from"] = apiDate(from);
    query["to"] = apiDate(to);
    return query;
}

}  // namespace

ReportsApi::ReportsApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

QCoro::Task<std::vector<rest::LedgerAccount>> ReportsApi::accounts(bool withBalance) {
    // Sent as an explicit 0 when balances are not wanted, not left out.
    const Json query = {{"with_balance", withBalance ? 1 : 0}};
    co_return co_await kAccounts.list(*_api, query);
}

QCoro::Task<rest::LedgerAccount> ReportsApi::saveAccount(Json body,
                                                         std::optional<std::int64_t> id,
                                                         QString idempotencyKey) {
    co_return co_await kAccounts.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::LedgerAccount> ReportsApi::toggleAccount(std::int64_t id) {
    co_return co_await kAccounts.act(*_api, id, QStringLiteral("toggle"));
}

QCoro::Task<rest::AccountStatement> ReportsApi::statement(std::int64_t accountId,
                                                          std::optional<QDate> from,
                                                          std::optional<std::int64_t> partyId,
                                                          std::optional<QDate> to) {
    // Account 12 is asked for at "/accounts/12/statement"; the party only narrows the query and is
    // not part of the path.
    Json query = Json::object();
    query["from"] = apiDate(from);
    query["to"] = apiDate(to);
    query["party_id"] = number(partyId);
    co_return one<rest::AccountStatement>(co_await _api->get(
        kAccounts.path(accountId, QStringLiteral("statement")), std::move(query)));
}

QCoro::Task<rest::TrialBalance> ReportsApi::trialBalance(QDate from, QDate to) {
    co_return one<rest::TrialBalance>(
        co_await _api->get(QStringLiteral("/ledger/trial-balance"), dateRange(from, to)));
}

QCoro::Task<Paginated<rest::JournalEntry>> ReportsApi::journalEntries(int page) {
    Json query = Json::object();
    // Fixed here, so the pages hold opening entries only; journalEntry fetches by id without this
    // filter.
    query["kind"] = "opening";
    query["page"] = page;
    query["per_page"] = kJournalEntriesPerPage;
    co_return co_await kJournalEntries.page(*_api, std::move(query));
}

QCoro::Task<rest::JournalEntry> ReportsApi::journalEntry(std::int64_t id) {
    co_return co_await kJournalEntries.get(*_api, id);
}

QCoro::Task<rest::JournalEntry> ReportsApi::reverseJournalEntry(std::int64_t id, QString reason) {
    // The reason is sent even when empty, unlike the approvals' note, which then drops the body.
    const Json body = {{"reason", reason.toStdString()}};
    co_return co_await kJournalEntries.act(*_api, id, QStringLiteral("reverse"), body);
}

QCoro::Task<std::vector<rest::JournalEntry>> ReportsApi::postOpeningBalances(
    QDate date, std::vector<rest::OpeningBalanceRow> rows, QString idempotencyKey) {
    // Started as an array so that no rows go out as [] and not as null. The rows keep the caller's
    // order.
    Json rowList = Json::array();
    for (const rest::OpeningBalanceRow &row : rows) rowList.push_back(row.toJson());
    Json body = Json::object();
    body["date"] = apiDate(date);
    body["rows"] = std::move(rowList);
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    const QString path = QStringLiteral("/opening-balances");
    // Posted directly and not through kJournalEntries, because the path is another one and the
    // reply is a list of entries, not a single record.
    const Json data = co_await _api->post(path, std::move(body), options);
    co_return many<rest::JournalEntry>(data);
}

QCoro::Task<rest::DashboardSummary> ReportsApi::dashboard(std::optional<std::int64_t> branchId) {
    const Json query = {{"branch_id", number(branchId)}};
    co_return one<rest::DashboardSummary>(
        co_await _api->get(QStringLiteral("/dashboard/summary"), query));
}

// The report key is percent-encoded before it joins the path, so "a/b" gives
// "/reports/catalog/a%2Fb" and cannot add a segment.
QCoro::Task<rest::ReportResult> ReportsApi::runCatalog(QString reportKey, QDate from, QDate to,
                                                       Json filters) {
    Json query = dateRange(from, to);
    // Anything but an object, null included, adds no filters. Assignment by key lets a filter win
    // over a date: with to = 2024-01-31 and a filter "to" of "2024-06-30", the June date is sent.
    // The dates must therefore be in the query before this loop.
    if (filters.is_object()) {
        for (const auto &[key, value] : filters.items()) query[key] = value;
    }
    // The key is one path segment, whatever it holds.
    const QString path = QStringLiteral("/reports/catalog/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(reportKey));
    co_return one<rest::ReportResult>(co_await _api->get(path, std::move(query)));
}

QCoro::Task<rest::ReportResult> ReportsApi::financial(QDate from, QDate to) {
    // Has its own fixed path outside the catalog and takes no filters, though it is read into the
    // same ReportResult.
    co_return one<rest::ReportResult>(
        co_await _api->get(QStringLiteral("/reports/gross_margin"), dateRange(from, to)));
}

}  // namespace kelu
