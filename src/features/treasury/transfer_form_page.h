// TransferFormPage: a new fund transfer between two of the cash accounts the user's scope
// allows. The received amount in the target's currency is asked only while the two accounts
// differ in currency; the fee and the notes are optional. "حفظ كمسودة" (and Ctrl+S) saves a
// draft; with the post right "حفظ وترحيل" creates and posts it at once. The checks run before
// anything is sent; a 422 with field errors shows them under their fields without a snackbar.
// A save that ended well closes the page with the result true.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "data/network/api_exception.h"
#include "presentation/kit/page.h"

#include <QDateTime>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {
class AmountField;
class InvDateField;
class InvSubmitButton;
class TreasuryApi;
}

namespace kelu::features::treasury {

class TransferFormPage : public Page {
    Q_OBJECT
public:
    TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::vector<rest::CashAccount> &accounts() const { return _accounts; }
    bool busy() const { return _busy; }
    bool crossCurrency() const;
    // Checks and sends the transfer, posted or as a draft.
    void submit(bool post);

    QComboBox *fromBox() const { return _from; }
    QComboBox *toBox() const { return _to; }
    AmountField *amountField() const { return _amount; }
    AmountField *receivedField() const { return _received; }
    QLineEdit *feeField() const { return _fee; }
    QLineEdit *notesField() const { return _notes; }
    InvDateField *dateField() const { return _dateField; }
    InvSubmitButton *draftButton() const { return _draft; }
    QPushButton *postButton() const { return _post; }  // null without the post right
    QLabel *errorLine(const char *key) const;

signals:
    void accountsLoaded();

private:
    const rest::CashAccount *_account(std::optional<std::int64_t> id) const;
    std::optional<std::int64_t> _chosen(QComboBox *box) const;
    void _fillAccounts();
    void _followAccounts();
    void _setBusy(bool on);
    void _showServerErrors();
    QCoro::Task<void> _send(bool post);

    std::shared_ptr<TreasuryApi> _treasury;
    std::vector<rest::CashAccount> _accounts;
    QDateTime _date;
    bool _busy = false;
    // The idempotency key of the submission under way: made by its first save, sent again by
    // every retry until the server answers it (empty between submissions).
    QString _submissionKey;
    std::optional<ApiException> _lastError;
    QComboBox *_from = nullptr;
    QComboBox *_to = nullptr;
    AmountField *_amount = nullptr;
    AmountField *_received = nullptr;
    QWidget *_receivedBox = nullptr;
    QLineEdit *_fee = nullptr;
    QLineEdit *_notes = nullptr;
    InvDateField *_dateField = nullptr;
    InvSubmitButton *_draft = nullptr;
    QPushButton *_post = nullptr;
};

}  // namespace kelu::features::treasury
