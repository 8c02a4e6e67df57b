// BalancesPage: the cash position and the trial balance, one tab each, shown by their rights
// ("treasury.reports.view", "reports.financial.view"; with one right its view alone, with none
// only the lock text). A load asks for the cash position and then the trial balance of the
// period, one after the other; a newer load (a date picked while one runs) drops the older
// one's answer. The trial balance's totals carry the balanced chip only when the server says
// whether they balance. A trial row opens the statement of its account.
#pragma once

#include "data/models/reports/trial_balance.h"
#include "data/models/treasury/cash_position.h"
#include "presentation/kit/page.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTabWidget;

namespace kelu {
class ReportsApi;
class TreasuryApi;
}

namespace kelu::features::accounting {

class BalancesPage : public Page {
    Q_OBJECT
public:
    BalancesPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<ReportsApi> reports,
                 std::optional<AppSession> session, std::function<void(const std::string &)> push,
                 QDate today = QDate::currentDate(), QWidget *parent = nullptr);

    QDate from() const { return _from; }
    QDate to() const { return _to; }
    // A picked end of the period: loads again.
    void setPeriod(QDate from, QDate to);
    QTabWidget *tabs() const { return _tabs; }  // null unless both tabs show
    const std::optional<rest::TrialBalance> &trial() const { return _trial; }
    const std::optional<rest::CashPosition> &cash() const { return _cash; }

private:
    void _load();
    void _build();
    QWidget *_cashView();
    QWidget *_trialView();

    std::shared_ptr<TreasuryApi> _treasury;
    std::shared_ptr<ReportsApi> _reports;
    std::function<void(const std::string &)> _push;
    bool _canCash = false;
    bool _canTrial = false;
    QDate _from;
    QDate _to;
    std::optional<rest::CashPosition> _cash;
    std::optional<rest::TrialBalance> _trial;
    QTabWidget *_tabs = nullptr;
};

}  // namespace kelu::features::accounting
