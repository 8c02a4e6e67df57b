// The owner dashboard's figures, all amounts in one currency.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// The sales of one period.
struct SalesBucket {
    double net = 0;
    double gross = 0;
    // Number of sales documents.
    std::int64_t count = 0;

    static SalesBucket fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const SalesBucket &) const = default;
};

struct DashboardSummary {
    std::string currency = "ILS";
    // "sales"
    SalesBucket salesToday;
    SalesBucket salesYesterday;
    SalesBucket salesWeek;
    SalesBucket salesLastWeek;
    SalesBucket salesMonth;
    // Last month up to the same day.
    SalesBucket salesLastMonthToDate;
    // "cash": the cash and bank accounts, and the received cheques held.
    double cashTotalBase = 0;
    double cashChequesInHandBase = 0;
    // "receivables_due_today": invoices falling due today.
    std::int64_t receivablesDueTodayCount = 0;
    double receivablesDueTodayTotalBase = 0;
    // "cheques_due_week"
    std::int64_t chequesDueReceivedCount = 0;
    double chequesDueReceivedTotalBase = 0;
    std::int64_t chequesDueIssuedCount = 0;
    double chequesDueIssuedTotalBase = 0;
    // Items below their minimum stock.
    std::int64_t belowMinCount = 0;
    // The month's best-selling items, raw.
    std::vector<Json> topItems;
    // "month_profit"
    double monthGrossProfit = 0;
    double monthNetProfit = 0;
    double monthRevenue = 0;
    // "unpaid_invoices"
    std::int64_t unpaidCustomerInvoices = 0;
    std::int64_t unpaidSupplierInvoices = 0;
    // Approval requests waiting.
    std::int64_t pendingApprovals = 0;
    // When the server computed the figures.
    std::optional<QDateTime> generatedAt;

    static DashboardSummary fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const DashboardSummary &) const = default;
};

}  // namespace rest

}  // namespace kelu
