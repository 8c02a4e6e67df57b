// ReportsApi: the ledger and reporting module of the tenant API over V2Api: the chart of
// accounts (list, create, update, active switch), an account's statement, the trial balance,
// opening-balance entries (list, detail, posting, reversal), the owner dashboard and the
// catalog reports whose columns and rows the server describes.
//
// Stateless: each call is one request. Failures are V2Api's ApiException, passed on
// unchanged; a reply of the wrong shape reads as defaults. Dates go out as "yyyy-MM-dd".
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/reports/account_statement.h"
#include "data/models/reports/dashboard_summary.h"
#include "data/models/reports/journal_entry.h"
#include "data/models/reports/ledger_account.h"
#include "data/models/reports/opening_balance_row.h"
#include "data/models/reports/report_result.h"
#include "data/models/reports/trial_balance.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

class ReportsApi {
public:
    static constexpr int kJournalEntriesPerPage = 50;

    explicit ReportsApi(std::shared_ptr<V2Api> api);

    // The whole chart, with each account's balance unless withBalance is false.
    QCoro::Task<std::vector<rest::LedgerAccount>> accounts(bool withBalance = true);
    // No id: create; an id: replace. An empty key: a new one for this call.
    QCoro::Task<rest::LedgerAccount> saveAccount(Json body, std::optional<std::int64_t> id = {},
                                                 QString idempotencyKey = {});
    // The account with its new active flag.
    QCoro::Task<rest::LedgerAccount> toggleAccount(std::int64_t id);
    // partyId: for a customer's or supplier's statement; none for the account's own.
    QCoro::Task<rest::AccountStatement> statement(std::int64_t accountId,
                                                  std::optional<QDate> from = {},
                                                  std::optional<std::int64_t> partyId = {},
                                                  std::optional<QDate> to = {});
    QCoro::Task<rest::TrialBalance> trialBalance(QDate from, QDate to);

    // Opening-balance entries.
    QCoro::Task<Paginated<rest::JournalEntry>> journalEntries(int page);
    QCoro::Task<rest::JournalEntry> journalEntry(std::int64_t id);
    // The reversing entry.
    QCoro::Task<rest::JournalEntry> reverseJournalEntry(std::int64_t id, QString reason);
    // The entries posted; idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<std::vector<rest::JournalEntry>> postOpeningBalances(
        QDate date, std::vector<rest::OpeningBalanceRow> rows, QString idempotencyKey = {});

    QCoro::Task<rest::DashboardSummary> dashboard(std::optional<std::int64_t> branchId = {});
    // filters: further query entries in their order after "from" and "to" (bracket keys such
    // as "filters[salesman_id]" or "measures[0]" go out as they are); one named "from" or "to"
    // replaces that date.
    QCoro::Task<rest::ReportResult> runCatalog(QString reportKey, QDate from, QDate to,
                                               Json filters = Json::object());
    // The gross margin report.
    QCoro::Task<rest::ReportResult> financial(QDate from, QDate to);

private:
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
