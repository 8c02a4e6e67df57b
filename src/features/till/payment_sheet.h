// The payment sheet: the end of a retail sale. It shows the cart's totals, lets the cashier
// choose the customer and paying now or on account, takes the cash on an on-screen keypad, a
// card amount and further tenders, a header discount within the cashier's limit, and whether to
// print; on confirmation it checks the customer's credit, asks before a partial payment, saves
// through SaleController::payAndSave, starts the receipt print and turns into a success view.
//
// A dialog with two columns on a window at least 720 wide and wider than high, else a sheet
// along the bottom of the window with one column; chosen once, when it opens.
//
// While the sale is being saved the sheet cannot be closed, and once the sale is saved every way
// out hands the result back, so a saved sale always reaches the sale screen. The receipt print
// belongs to the window under the sheet: closing the sheet never stops it.
#pragma once

#include "domain/pos/payment_entry.h"
#include "features/till/sale_payment.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace kelu {

class DialogActionButton;
class PrintService;
class SaleController;
class TaskLauncher;

class PaymentSheet : public QDialog {
    Q_OBJECT
public:
    PaymentSheet(QWidget *parent, SaleController &sale, bool autoPrint, std::optional<double> discountLimit,
                 std::shared_ptr<PrintService> print, bool wide);
    ~PaymentSheet() override;

    bool wide() const { return _wide; }
    bool busy() const { return _busy; }
    const PaymentEntry &entry() const { return _entry; }
    std::optional<PaymentResult> result() const { return _result; }
    // What the sheet hands back as it closes: the saved sale, or none.
    std::optional<PaymentResult> answer() const { return _result; }
    bool printOn() const { return _print; }

    // ---- the controls, for the cashier's tests -----------------------------------------
    QAbstractButton *key(const QString &text) const;  // "0" .. "9", "C", "⌫"
    QAbstractButton *exactChip() const { return _exactChip; }
    QAbstractButton *quickChip(int amount) const;
    QWidget *cardTile() const { return _cardTile; }
    QWidget *paidTile() const { return _paidTile; }
    QLabel *cardValue() const { return _cardValue; }
    QLabel *cashDueValue() const { return _cashDueValue; }
    QLabel *paidValue() const { return _paidValue; }
    QLabel *changeValue() const { return _changeValue; }
    QLabel *amountDueValue() const { return _amountDue; }
    DialogActionButton *confirmButton() const { return _confirm; }
    QAbstractButton *backButton() const { return _back; }
    QAbstractButton *addPaymentButton() const { return _addPayment; }
    QAbstractButton *pickCustomerButton() const { return _pickCustomer; }
    QCheckBox *collectedSwitch() const { return _collectedSwitch; }
    QCheckBox *printSwitch() const { return _printSwitch; }
    QWidget *tenderPart() const { return _tenderPart; }  // hidden on account
    QWidget *discountSection() const { return _discountSection; }  // null without a limit
    QLineEdit *discountField() const { return _discountField; }
    QLabel *discountError() const { return _discountError; }
    QLabel *tendersError() const { return _tendersError; }
    QLineEdit *nameField() const { return _name; }
    QLineEdit *mobileField() const { return _mobile; }
    QLineEdit *notesField() const { return _notes; }
    QWidget *successView() const { return _success; }
    QLabel *successTitle() const { return _successTitle; }
    QLabel *successChange() const { return _successChange; }
    QLabel *successTenders() const { return _successTenders; }
    QAbstractButton *reprintButton() const { return _reprint; }
    QAbstractButton *newSaleButton() const { return _newSale; }
    // The summary rows shown, as label and amount text, in order.
    std::vector<std::pair<QString, QString>> summaryRows() const;
    // Rows of the further tenders shown.
    int extraRowCount() const;

    // ---- actions -----------------------------------------------------------------------
    void tapKey(const QString &key);
    void addExtra(PosPayment payment);
    void removeExtra(int index);
    void setPercentMode(bool percent);

public slots:
    // Ignored while the sale saves; after saving it closes with the saved sale.
    void reject() override;

signals:
    // The sale was saved and the success view is shown.
    void saved();
    // A receipt print started by the sheet has ended.
    void printEnded(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildSummary();
    QWidget *_buildParty();
    QWidget *_buildCardRow();
    QWidget *_buildPaidRow();
    QWidget *_buildQuickRow();
    QWidget *_buildKeypad();
    QWidget *_buildExtras();
    QWidget *_buildDiscount();
    QWidget *_buildPrintSwitch();
    QWidget *_buildCustomerFields();
    QWidget *_buildSuccess();
    void _refresh();
    void _rebuildSummaryRows();
    void _rebuildExtraRows();
    void _setBusy(bool busy);
    QCoro::Task<void> _pickCustomerFlow();
    QCoro::Task<void> _addPaymentFlow();
    QCoro::Task<void> _confirmFlow();
    QCoro::Task<bool> _askWarning(QString message, std::vector<std::pair<QString, QString>> rows, QString confirmLabel,
                                  QString title);
    void _printReceipt(PaymentResult result);
    void _showSuccess();

    SaleController &_sale;
    std::shared_ptr<PrintService> _printService;
    bool _wide;
    std::optional<double> _discountLimit;
    PaymentEntry _entry;
    TaskLauncher *_tasks;
    bool _print;
    bool _busy = false;
    bool _closing = false;
    std::optional<PaymentResult> _result;
    QString _symbol;
    QString _language;

    QStackedWidget *_pages = nullptr;
    QWidget *_form = nullptr;
    QWidget *_tenderPart = nullptr;
    QWidget *_extrasPart = nullptr;
    QVBoxLayout *_summaryRows = nullptr;
    QLabel *_itemsLine = nullptr;
    QLabel *_piecesLine = nullptr;
    QLabel *_amountDue = nullptr;
    QLabel *_partyName = nullptr;
    QLabel *_partyBalance = nullptr;
    QAbstractButton *_pickCustomer = nullptr;
    QWidget *_collectedRow = nullptr;
    QCheckBox *_collectedSwitch = nullptr;
    QLabel *_collectedHint = nullptr;
    QWidget *_cardTile = nullptr;
    QLabel *_cardValue = nullptr;
    QLabel *_cashDueValue = nullptr;
    QWidget *_paidTile = nullptr;
    QLabel *_paidValue = nullptr;
    QWidget *_changeTile = nullptr;
    QLabel *_changeValue = nullptr;
    QAbstractButton *_exactChip = nullptr;
    std::vector<QAbstractButton *> _quickChips;
    std::vector<QAbstractButton *> _keys;
    QAbstractButton *_addPayment = nullptr;
    QVBoxLayout *_extraRows = nullptr;
    QLabel *_tendersError = nullptr;
    QWidget *_discountSection = nullptr;
    QAbstractButton *_percentButton = nullptr;
    QAbstractButton *_valueButton = nullptr;
    QLineEdit *_discountField = nullptr;
    QLabel *_discountError = nullptr;
    QCheckBox *_printSwitch = nullptr;
    QWidget *_walkInFields = nullptr;
    QLineEdit *_name = nullptr;
    QLineEdit *_mobile = nullptr;
    QLineEdit *_notes = nullptr;
    QAbstractButton *_back = nullptr;
    DialogActionButton *_confirm = nullptr;
    QWidget *_success = nullptr;
    QLabel *_successTitle = nullptr;
    QLabel *_successChange = nullptr;
    QLabel *_successTenders = nullptr;
    QAbstractButton *_reprint = nullptr;
    QAbstractButton *_newSale = nullptr;
    std::vector<PosPayment> _shownExtras;
};

// Opens the payment sheet over `context`'s window (clearing the header discount first) and
// completes with the saved sale once the sheet closes after saving, or none.
QCoro::Task<std::optional<PaymentResult>> showPaymentSheet(QWidget *context, bool autoPrint, SaleController &sale,
                                                           std::optional<double> discountLimit, std::shared_ptr<PrintService> print);

}  // namespace kelu
