// The standalone receipt sheet: a customer pays cash at the till without buying anything (a
// payment on account, an advance). The amount is stored as a local cash receipt of no invoice
// and uploaded later. Amounts that are no number above 0, or finer than the currency's
// smallest unit, are refused under the field; a local write that fails says so and keeps the
// sheet open. Dismissing the sheet answers false, also while a save runs (which still ends).
#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;

namespace kelu {

class DialogActionButton;
class SalePushService;

class ReceiptSheet : public QDialog {
    Q_OBJECT
public:
    ReceiptSheet(QWidget *parent, std::shared_ptr<SalePushService> push, int decimals);

    QLineEdit *amountField() const { return _amount; }
    QLabel *errorLabel() const { return _error; }
    DialogActionButton *saveButton() const { return _save; }
    bool saving() const { return _saving; }
    // How many saves were started (a second press while saving starts none).
    int savesStarted() const { return _started; }
    // Save, from the button or Enter in the field.
    void save();

signals:
    void saveEnded(bool stored);

private:
    QCoro::Task<void> _saveFlow();
    void _setError(const QString &text);

    std::shared_ptr<SalePushService> _push;
    int _decimals;
    QLineEdit *_amount;
    QLabel *_error;
    DialogActionButton *_save;
    bool _saving = false;
    int _started = 0;
};

// True when a receipt was saved; false when the sheet was left without one.
QCoro::Task<bool> showStandaloneReceiptSheet(QWidget *context, std::shared_ptr<SalePushService> push, int decimals);

}  // namespace kelu
