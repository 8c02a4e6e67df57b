// The back office's open-session dialog: the opening float (starts at "0"), and, when the server
// offers them, the cash box and the warehouse (each with SessionTexts::defaultChoice, no id,
// first). It loads the cash boxes and warehouses the user's scopes allow (active warehouses
// only); a failed lookup is silent and leaves no drop-downs. Confirm opens the session on the server; a float that is not
// a number or is negative is refused and nothing is sent. A confirm whose outcome is unknown (its
// answer lost, a 503) is sent again under its key by the next confirm, so the session opens once.
#pragma once

#include "core/session/user_scopes.h"
#include "data/models/inventory/warehouse.h"
#include "data/models/treasury/cash_account.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace kelu {

class DialogActionButton;
class InventoryApi;
class SalesApi;
class TaskLauncher;
class TreasuryApi;

struct OpenSessionApis {
    std::shared_ptr<SalesApi> sales;
    std::shared_ptr<TreasuryApi> treasury;
    std::shared_ptr<InventoryApi> inventory;
};

// What the dialog offers and starts at.
struct SessionLookups {
    std::vector<rest::CashAccount> accounts;
    std::vector<rest::Warehouse> warehouses;
    std::optional<std::int64_t> account;    // the first offered account default for "pos"
    std::optional<std::int64_t> warehouse;  // the first offered warehouse marked the default
};
SessionLookups sessionLookupsOf(const std::vector<rest::CashAccount> &accounts, const std::vector<rest::Warehouse> &warehouses,
                                const std::optional<UserScopes> &scopes);

class OpenSessionDialog : public QDialog {
    Q_OBJECT
public:
    OpenSessionDialog(QWidget *parent, OpenSessionApis apis, std::optional<UserScopes> scopes);

    void submit();
    bool loading() const { return _loading; }
    bool busy() const { return _busy; }
    QLineEdit *floatField() const { return _float; }
    QComboBox *accountBox() const { return _accountBox; }      // null unless accounts are offered
    QComboBox *warehouseBox() const { return _warehouseBox; }  // null unless warehouses are offered
    DialogActionButton *confirmButton() const { return _confirm; }

signals:
    void ready();
    void failed();

private:
    QCoro::Task<void> _loadLookups();
    QCoro::Task<void> _open(std::optional<std::int64_t> account, std::optional<std::int64_t> warehouse, double amount);
    void _showForm(SessionLookups lookups);

    OpenSessionApis _apis;
    std::optional<UserScopes> _scopes;
    TaskLauncher *_tasks;
    QStackedWidget *_stack;
    QLineEdit *_float;
    QComboBox *_accountBox = nullptr;
    QComboBox *_warehouseBox = nullptr;
    DialogActionButton *_confirm;
    bool _loading = true;
    bool _busy = false;
    SubmissionKey _submission;
};

// True when a session was opened.
QCoro::Task<bool> showOpenSessionDialog(QWidget *context, OpenSessionApis apis, std::optional<UserScopes> scopes);

}  // namespace kelu
