// CashAccountsPage: the cash accounts the user may see ("/erp/accounting/cashboxes"): every
// cash box, bank, card clearing account and wallet the server lists, in its order, less those
// outside the user's cash account scope (an empty scope allows them all). The action beside the
// title shows the inactive accounts too, or hides them again, and reloads. With the create
// right the "new" button (Ctrl+N) opens the sheet of a new account; with the update right a
// tap on a row opens the sheet of that account. The list loads again after a sheet saved, and
// on F5 or a pull; a sheet closed without a save changes nothing.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "presentation/kit/list_page.h"

#include <memory>
#include <optional>
#include <vector>

class QToolButton;

namespace kelu {
class TreasuryApi;
}

namespace kelu::features::accounting {

class CashAccountSheet;

class CashAccountsPage : public ListPage {
    Q_OBJECT
public:
    CashAccountsPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent = nullptr);

    QToolButton *inactiveToggle() const { return _toggle; }  // null while locked
    bool showsInactive() const { return _showInactive; }
    void setShowsInactive(bool shown);
    // The accounts shown, in order.
    std::vector<rest::CashAccount> accounts() const;
    // Opens the sheet of an account, or of a new one.
    CashAccountSheet *openSheet(std::optional<rest::CashAccount> account);
    CashAccountSheet *sheet() const { return _sheet; }  // the sheet open, or null

private:
    void _showToggle();

    std::shared_ptr<TreasuryApi> _treasury;
    QToolButton *_toggle = nullptr;
    CashAccountSheet *_sheet = nullptr;
    bool _showInactive = false;
};

}  // namespace kelu::features::accounting
