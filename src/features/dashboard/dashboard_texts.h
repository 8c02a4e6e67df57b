// DashboardTexts: the texts of the owner dashboard. {n} is a count or a time, {c} a currency, {q} a quantity, {a} an amount.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class DashboardTexts {
public:
    DashboardTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString erpDashboard();
    static QString dashboardTitle();
    static QString noDashboardRight();
    static QString refresh();
    static QString dashboardLoadFailed();
    static QString noData();
    static QString branch();
    static QString allBranches();
    static QString sales();
    static QString today();
    static QString yesterday();
    static QString thisWeek();
    static QString lastWeek();
    static QString thisMonth();
    static QString lastMonthToDate();
    static QString invoicesCount();
    static QString noComparison();
    static QString cash();
    static QString cashBalance();
    static QString chequesInHand();
    static QString attention();
    static QString receivablesDue();
    static QString incomingCheques();
    static QString outgoingCheques();
    static QString chequesCount();
    static QString belowMin();
    static QString pendingApprovals();
    static QString unpaidCustomers();
    static QString unpaidSuppliers();
    static QString monthProfit();
    static QString revenue();
    static QString grossProfit();
    static QString netProfit();
    static QString grossMargin();
    static QString topItems();
    static QString noMonthSales();
    static QString itemValue();
    static QString lastUpdated();
};

}  // namespace kelu
