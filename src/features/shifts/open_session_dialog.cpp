/*
 * Shows the dialog that opens a cash session and tells the caller whether one was opened. The
 * constructor puts up a loading view and starts _loadLookups(), whose result _showForm() turns
 * into the form. submit() then reads the fields and starts _open(), which sends the request and
 * either accepts the dialog or frees it for another try. _loading and _busy guard submit(), so
 * nothing is sent before the form exists or while a request is running.
 */
#include "features/shifts/open_session_dialog.h"

#include "core/theme/app_tokens.h"
#include "features/shifts/session_texts.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "domain/pos/cash_reckoning.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/title_label.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

// Filters first and looks for the defaults afterwards in what is left, so a default the user may
// not use is never preselected. If warehouse 1 is the default but not allowed and 2 is allowed, 2
// is offered and no warehouse is preselected.
SessionLookups sessionLookupsOf(const std::vector<rest::CashAccount> &accounts, const std::vector<rest::Warehouse> &warehouses,
                                const std::optional<UserScopes> &scopes) {
    SessionLookups out;
    for (const rest::CashAccount &account : accounts) {
        // Missing scopes mean no restriction. Unlike the warehouses below, accounts are not tested
        // for being active.
        if (!scopes || scopes->allowsCashAccount(account.id)) out.accounts.push_back(account);
    }
    for (const rest::Warehouse &warehouse : warehouses) {
        if (warehouse.isActive && (!scopes || scopes->allowsWarehouse(warehouse.id))) out.warehouses.push_back(warehouse);
    }
    for (const rest::CashAccount &account : out.accounts) {
        if (std::find(account.isDefaultFor.begin(), account.isDefaultFor.end(), "pos") != account.isDefaultFor.end()) {
            out.account = account.id;
            break;
        }
    }
    for (const rest::Warehouse &warehouse : out.warehouses) {
        if (warehouse.isDefault) {
            out.warehouse = warehouse.id;
            break;
        }
    }
    return out;
}

OpenSessionDialog::OpenSessionDialog(QWidget *parent, OpenSessionApis apis, std::optional<UserScopes> scopes)
    : QDialog(parent), _apis(apis), _scopes(std::move(scopes)), _tasks(new TaskLauncher(this, QStringLiteral("open session"))),
      _stack(new QStackedWidget), _float(new QLineEdit(QStringLiteral("0"))) {
    setObjectName(QStringLiteral("openSessionDialog"));
    setWindowTitle(SessionTexts::openSession());
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xlPlus, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(makeTitleLabel(SessionTexts::openSession(), 1.2, QStringLiteral("dialogTitle")));
    _stack->addWidget(new LoadingView);
    layout->addWidget(_stack, 1);
    _float->setObjectName(QStringLiteral("openingFloat"));
    _float->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _float));
    _float->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Keeps the amount reading left to right in a right-to-left layout too.
    _float->setLayoutDirection(Qt::LeftToRight);
    _confirm = new DialogActionButton(SessionTexts::openAction(), [this] { submit(); }, DialogActionKind::success);
    _confirm->setEnabled(false);
    layout->addWidget(new DialogActionsRow({DialogActionButton::cancel(), _confirm}));
    // Must stay last: a QCoro task runs at once up to its first suspension, so the widgets that
    // _showForm() uses, _confirm among them, have to exist by now.
    _tasks->start(_loadLookups(), [] {});
}

QCoro::Task<void> OpenSessionDialog::_loadLookups() {
    QPointer<OpenSessionDialog> self = this;
    std::vector<rest::CashAccount> accounts;
    std::vector<rest::Warehouse> warehouses;
    bool ok = true;
    // Local copies keep both API objects alive while the requests run, even if the dialog is
    // closed.
    std::shared_ptr<TreasuryApi> treasury = _apis.treasury;
    std::shared_ptr<InventoryApi> inventory = _apis.inventory;
    try {
        QString type = QStringLiteral("cashbox");
        accounts = co_await treasury->cashAccounts(std::move(type));
        // Stops before the second request if the dialog has gone.
        if (!self) co_return;
        warehouses = co_await inventory->warehouses();
    } catch (...) {
        // One failure drops both lists, even accounts that had already arrived.
        ok = false;
    }
    if (!self) co_return;
    // A failed lookup offers nothing; a session can still be opened with the defaults.
    _showForm(ok ? sessionLookupsOf(accounts, warehouses, _scopes) : SessionLookups{});
}

void OpenSessionDialog::_showForm(SessionLookups lookups) {
    auto *form = new QWidget;
    auto *rows = new QFormLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addRow(SessionTexts::openingFloat(), _float);
    auto choice = [](const QString &name, std::optional<std::int64_t> chosen, const auto &items) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        // The first entry carries an invalid QVariant, which submit() reads as "no id".
        box->addItem(SessionTexts::defaultChoice(), QVariant());
        for (const auto &item : items) box->addItem(QString::fromStdString(item.name), QVariant::fromValue<qlonglong>(item.id));
        // findData() gives -1 for an id that is not in the box, and max() turns that into 0, the
        // default choice. Ids are stored and searched as qlonglong, so the two sides compare
        // alike.
        if (chosen) box->setCurrentIndex(std::max(0, box->findData(QVariant::fromValue<qlonglong>(*chosen))));
        return box;
    };
    // With nothing to offer the box is not created and its pointer stays null, which submit()
    // allows for.
    if (!lookups.accounts.empty()) {
        _accountBox = choice(QStringLiteral("cashAccount"), lookups.account, lookups.accounts);
        rows->addRow(SessionTexts::cashBox(), _accountBox);
    }
    if (!lookups.warehouses.empty()) {
        _warehouseBox = choice(QStringLiteral("warehouse"), lookups.warehouse, lookups.warehouses);
        rows->addRow(SessionTexts::warehouse(), _warehouseBox);
    }
    _stack->addWidget(form);
    _stack->setCurrentWidget(form);
    _loading = false;
    _confirm->setEnabled(true);
    _float->setFocus();
    // Emitted last, so a listener that calls submit() at once finds the form in place and _loading
    // cleared.
    emit ready();
}

void OpenSessionDialog::submit() {
    if (_loading || _busy) return;
    // The validator only limits the characters, so an empty text or "1.2.3" can still get here and
    // has to be caught by this check.
    const std::optional<double> amount = readCashAmount(_float->text().toStdString());
    if (!amount) {
        showError(this, SessionTexts::openingFloatInvalid());
        emit failed();
        return;
    }
    // A missing box and the default choice both give no id; a chosen entry gives its own, for
    // example 7.
    auto idOf = [](QComboBox *box) -> std::optional<std::int64_t> {
        if (!box || !box->currentData().isValid()) return std::nullopt;
        return box->currentData().toLongLong();
    };
    // Set before the task starts, because _open() may run at once and clear it. Set afterwards, it
    // could stay true and block later tries.
    _busy = true;
    _confirm->setBusy(true);
    _tasks->start(_open(idOf(_accountBox), idOf(_warehouseBox), *amount), [] {});
}

QCoro::Task<void> OpenSessionDialog::_open(std::optional<std::int64_t> account, std::optional<std::int64_t> warehouse,
                                           double amount) {
    QPointer<OpenSessionDialog> self = this;
    std::exception_ptr failure;
    std::shared_ptr<SalesApi> sales = _apis.sales;
    // Taken before sending and closed with ended() below on success and failure alike. Sending
    // again under the same key depends on this pairing.
    const QString key = _submission.forTry();
    try {
        co_await sales->openSession(account, amount, warehouse, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // failure is null after a success, so this one call reports either outcome.
    _submission.ended(failure);
    if (!failure) {
        // The message goes to the parent where there is one, since the dialog itself closes on the
        // next line.
        showSuccess(parentWidget() ? parentWidget() : this, SessionTexts::sessionOpened());
        accept();
        co_return;
    }
    // The dialog stays open with its fields unchanged, and clearing both marks lets the user
    // confirm again.
    _busy = false;
    _confirm->setBusy(false);
    showError(this, TaskLauncher::messageOf(failure, SessionTexts::sessionOpenFailed()));
    emit failed();
}

QCoro::Task<bool> showOpenSessionDialog(QWidget *context, OpenSessionApis apis, std::optional<UserScopes> scopes) {
    auto *dialog = new OpenSessionDialog(context, apis, std::move(scopes));
    const int result = co_await runModal(dialog);
    // Any other way of closing the dialog, such as cancelling, gives false.
    co_return result == QDialog::Accepted;
}

}  // namespace kelu
