// TransferFormPage: a new fund transfer between two of the cash accounts the user's scope
// allows, declared on the kit's form frame. The received amount in the target's currency is
// asked only while the two accounts differ in currency; the fee and the notes are optional.
// "حفظ كمسودة" (and Ctrl+S) saves a draft; with the post right "حفظ وترحيل" creates and posts it
// at once, the same submission under one idempotency key. The checks run before anything is
// sent; a 422 with field errors shows them under their fields without a snackbar. A save that
// ended well closes the page with the result true.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "presentation/kit/form_page.h"

#include <QDateTime>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {
class AmountField;
class DateField;
class SubmitButton;
class ScreenFormPart;
class TreasuryApi;
}

namespace kelu::features::treasury {

class TransferFormPage : public FormPage {
    Q_OBJECT
public:
    TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::vector<rest::CashAccount> &accounts() const { return _accounts; }
    bool crossCurrency() const;

    QComboBox *fromBox() const { return _from; }
    QComboBox *toBox() const { return _to; }
    AmountField *amountField() const { return _amount; }
    AmountField *receivedField() const { return _received; }
    QLineEdit *feeField() const { return _fee; }
    QLineEdit *notesField() const { return _notes; }
    DateField *dateField() const { return _dateField; }
    SubmitButton *draftButton() const;
    QPushButton *postButton() const { return alsoButton(); }  // null without the post right
    QLabel *errorLine(const char *key) const;

signals:
    void accountsLoaded();

private:
    TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, std::shared_ptr<ScreenFormPart> part,
                     QWidget *parent);
    void _build();
    bool _passes();
    const rest::CashAccount *_account(std::optional<std::int64_t> id) const;
    std::optional<std::int64_t> _chosen(QComboBox *box) const;
    void _fillAccounts();
    void _followAccounts();
    void _showServerErrors(const ApiFieldErrors &errors);
    QCoro::Task<void> _send(bool post, QString key);

    std::shared_ptr<TreasuryApi> _treasury;
    std::shared_ptr<ScreenFormPart> _part;
    std::vector<rest::CashAccount> _accounts;
    QDateTime _date;
    QString _savedText;
    QComboBox *_from = nullptr;
    QComboBox *_to = nullptr;
    AmountField *_amount = nullptr;
    AmountField *_received = nullptr;
    QLineEdit *_fee = nullptr;
    QLineEdit *_notes = nullptr;
    DateField *_dateField = nullptr;
};

}  // namespace kelu::features::treasury
