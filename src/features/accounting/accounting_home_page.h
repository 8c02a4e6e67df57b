// AccountingHomePage: the treasury and accounting module's dashboard: four figures of the cash
// position and the cheques due within the week (with the treasury reports' right only: loaded
// then, the cash position before the cheques), the quick actions that open the forms used most
// and the menu of the module's lists, each shown with its rights; a group without an entry is
// left out, and with none at all only the lock text shows.
#pragma once

#include "data/models/treasury/cash_position.h"
#include "data/models/treasury/cheque.h"
#include "presentation/kit/page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QToolButton;

namespace kelu {
class TreasuryApi;
}

namespace kelu::features::accounting {

class AccountingHomePage : public Page {
    Q_OBJECT
public:
    AccountingHomePage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    QToolButton *refreshButton() const { return _refresh; }

private:
    void _load();
    void _build();

    std::shared_ptr<TreasuryApi> _treasury;
    std::function<void(const std::string &)> _push;
    std::optional<rest::CashPosition> _cash;
    std::vector<rest::ChequeDue> _due;
    QToolButton *_refresh = nullptr;
};

}  // namespace kelu::features::accounting
