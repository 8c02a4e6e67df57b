// The extra tender sheet of the till: one further tender of a sale (a cheque, a transfer, a
// wallet payment) with its amount and particulars, handed back as a PosPayment, or nothing when
// the cashier cancels. An amount above what is left to pay is refused, so the tenders of a sale
// never add up to more than the invoice. Also the icon and label of each payment-method code.
#pragma once

#include "domain/pos/pay_method.h"
#include "domain/pos/pos_config.h"
#include "domain/pos/pos_payment.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <QIcon>

#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelu {

// The label of a payment-method code in a language ("ar", "en", "he"; Arabic for any other).
QString payMethodLabel(const QString &code, const QString &languageCode);
// A small picture of the method (banknotes, a card, a cheque, a bank, a wallet, a dollar sign)
// drawn in `colour`.
QIcon payMethodIcon(const QString &code, const QColor &colour);

class AddPaymentSheet : public QDialog {
    Q_OBJECT
public:
    // `suggested`: the amount still due (pre-filled above 0.005); `cap`: the most the tender may
    // take; `decimals`: the currency's.
    AddPaymentSheet(QWidget *parent, const PosConfig &config, const QString &currencySymbol, double suggested, double cap,
                    int decimals);

    std::optional<PosPayment> payment() const { return _payment; }
    const std::vector<std::string> &methods() const { return _methods; }
    QString method() const { return QString::fromStdString(_method); }
    void chooseMethod(const QString &code);
    void setDueDate(std::optional<QDate> date);
    QLineEdit *amountField() const { return _amount; }
    QLineEdit *referenceField() const { return _reference; }
    QLineEdit *feeField() const { return _fee; }
    QLineEdit *chequeNumberField() const { return _chequeNumber; }
    QLineEdit *bankNameField() const { return _bankName; }
    QPushButton *dueDateButton() const { return _dueButton; }
    QComboBox *accountBox() const { return _accountBox; }  // null without accounts
    QWidget *chequeBox() const { return _chequeBox; }
    QLabel *errorLabel() const { return _error; }
    QPushButton *addButton() const { return _add; }
    QPushButton *cancelButton() const { return _cancel; }
    // The chip of a method, or null.
    QPushButton *chip(const QString &code) const;
    // Add: the tender when every check passes, else the error text.
    void submit();

private:
    void _refresh();
    QCoro::Task<void> _pickDate();

    PosConfig _config;
    int _decimals;
    double _cap;
    QString _symbol;
    std::vector<std::string> _methods;
    std::string _method;
    std::vector<CashAccountRef> _accounts;
    std::optional<QDate> _due;
    QButtonGroup *_chips;
    QLineEdit *_amount;
    QLineEdit *_reference;
    QLineEdit *_fee;
    QLineEdit *_chequeNumber;
    QLineEdit *_bankName;
    QPushButton *_dueButton;
    QComboBox *_accountBox = nullptr;
    QWidget *_accountRow = nullptr;
    QWidget *_chequeBox;
    QLabel *_error;
    QPushButton *_cancel;
    QPushButton *_add;
    std::optional<PosPayment> _payment;
};

QCoro::Task<std::optional<PosPayment>> showAddPaymentSheet(QWidget *context, PosConfig config, QString currencySymbol, double suggested,
                                                           double cap, int decimals);

}  // namespace kelu
