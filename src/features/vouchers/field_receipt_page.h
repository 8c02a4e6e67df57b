// FieldReceiptPage: the one-step customer receipt of the back office. A customer (from its own
// customer sheet, or preselected by the route), an amount, how it was paid (cash, cheque or
// transfer, into one cash box or bank unless a cheque), optionally the customer's open invoices
// it settles; one press, after a confirmation, creates the receipt voucher and posts it at
// once, then empties the amount fields and reloads the open invoices for the same customer.
//
// It stands on the kit's form frame: without both the create and the post right only the lock
// shows; the frame gives the busy press, the checks before the question, one idempotency key for
// the voucher's creation through every retry whose outcome is unknown, and the question before
// a typed receipt is left. The page stays open after a post.
//
// A post that fails after the voucher was made keeps that draft: pressing again with the same
// customer and payment posts that draft again instead of making a second voucher. Open
// invoices are shown only for the customer chosen now: an answer for one chosen before is
// dropped.
#pragma once

#include "base/json/json_utils.h"
#include "base/time/calendar_day.h"
#include "data/models/parties/party_ref.h"
#include "data/models/treasury/cash_account.h"
#include "data/models/treasury/open_document.h"
#include "domain/treasury/voucher_allocations.h"
#include "presentation/kit/form_page.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {

class PartiesApi;
class ScreenFormPart;
class SearchSheet;
class TreasuryApi;

namespace features::vouchers {

class OpenDocumentsLoader;

// The field receipt's own customer sheet: 70 % of the window's height, searching the customers
// on each edit (empty, or at least two characters) and on Enter whatever the length; a failed
// search keeps the rows it shows.
SearchSheet *fieldReceiptCustomerSheet(QWidget *context, PartiesApi &parties);

class FieldReceiptPage : public FormPage {
    Q_OBJECT
public:
    FieldReceiptPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> partyId,
                     std::optional<AppSession> session, std::function<CalendarDay()> today = &localToday, QWidget *parent = nullptr);

    const std::optional<rest::PartyRef> &customer() const { return _customer; }
    const std::vector<rest::OpenDocument> &openDocuments() const;
    const std::vector<rest::CashAccount> &offeredAccounts() const { return _offered; }
    std::optional<std::int64_t> selectedAccount() const { return _selected; }
    const QString &method() const { return _method; }
    const treasury::VoucherAllocations &allocations() const { return _allocations; }
    bool loadingOpen() const;
    bool accountsLoaded() const { return _accountsLoaded; }
    std::optional<std::int64_t> keptDraft() const;
    double amount() const;
    bool amountInvalid() const;

    // The screen's widgets, for the tests that use it as a person does.
    QWidget *customerRow() const { return _customerRow; }
    QLineEdit *amountField() const { return _amount; }
    QLabel *amountError() const { return _amountError; }
    QPushButton *methodButton(const char *method) const;  // "cash", "cheque", "transfer"
    QComboBox *accountBox() const { return _accountBox; }  // null when hidden
    QLineEdit *chequeNumberField() const { return _chequeNumber; }  // null unless a cheque
    QLineEdit *bankField() const { return _bank; }
    QLineEdit *referenceField() const { return _reference; }
    QPushButton *payAllButton() const { return _payAll; }
    QCheckBox *openCheck(int row) const;
    QLabel *totalLabel() const { return _totalLabel; }
    // The one press that receives and posts (null while locked).
    QPushButton *submitButton() const { return saveButton(); }

    void chooseCustomer(rest::PartyRef customer);
    void chooseMethod(const QString &method);
    void toggleAllocation(int row);
    void payAll();
    // The first refusal of the checks, as shown, or empty.
    QString refusal() const;

private:
    struct Kept {
        std::int64_t id = 0;
        std::int64_t customerId = 0;
        Json line;
    };
    FieldReceiptPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> partyId,
                     std::optional<AppSession> session, std::function<CalendarDay()> today, std::shared_ptr<ScreenFormPart> part,
                     QWidget *parent);
    void _loadAccounts();
    void _preselect(std::int64_t id);
    void _pickCustomer();
    void _rebuildSoon();
    void _rebuild();
    QWidget *_customerCard();
    QWidget *_paymentCard();
    QWidget *_openCard();
    void _refreshFigures();
    void _setBusy(bool on);
    QCoro::Task<bool> _confirm();
    QCoro::Task<void> _receive(QString key);
    // Empties the amount fields for the next receipt of the same customer.
    void _startAgain();
    // The words of a failed receipt: what the server said, and the draft a failed post kept.
    QString _failureText(std::exception_ptr error) const;

    std::shared_ptr<TreasuryApi> _treasury;
    std::shared_ptr<PartiesApi> _parties;
    std::shared_ptr<ScreenFormPart> _part;
    std::function<CalendarDay()> _today;
    std::optional<rest::PartyRef> _customer;
    OpenDocumentsLoader *_open = nullptr;
    std::vector<rest::CashAccount> _offered;
    bool _accountsLoaded = false;
    std::optional<std::int64_t> _selected;
    QString _method = QStringLiteral("cash");
    treasury::VoucherAllocations _allocations;
    CalendarDay _dueDay;
    QString _amountText;
    QString _referenceText;
    QString _chequeText;
    QString _bankText;
    bool _rebuildQueued = false;
    std::optional<Kept> _kept;
    // The draft whose post failed in the try that ended last (none: its creation failed).
    std::optional<std::int64_t> _postFailedFor;
    QString _postedNumber;

    // The cards of the screen, in the part's column; built again on each change.
    QPointer<QWidget> _body;
    QWidget *_customerRow = nullptr;
    QLineEdit *_amount = nullptr;
    QLabel *_amountError = nullptr;
    QButtonGroup *_methods = nullptr;
    QComboBox *_accountBox = nullptr;
    QLineEdit *_chequeNumber = nullptr;
    QLineEdit *_bank = nullptr;
    QLineEdit *_reference = nullptr;
    QPushButton *_payAll = nullptr;
    std::vector<QCheckBox *> _openChecks;
    QLabel *_totalLabel = nullptr;
};

}  // namespace features::vouchers

}  // namespace kelu
