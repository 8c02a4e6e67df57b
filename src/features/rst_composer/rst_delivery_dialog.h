// RstDeliveryDialog: the delivery details asked when a delivery order is sent: customer name,
// phone, address (two lines) and fee, in a scrolling column. Save answers the details when the
// trimmed address is not empty; otherwise the address shows "Enter the delivery address" and the
// dialog stays, until the address is changed. Cancel, or closing it any other way, answers nothing.
#pragma once

#include "restaurant/domain/rst_order_draft.h"

#include "core/l10n/lan_strings.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelu {

class DialogActionButton;

class RstDeliveryDialog : public QDialog {
    Q_OBJECT
public:
    RstDeliveryDialog(QWidget *parent, const LanStrings &strings);

    const std::optional<RstDeliveryDetails> &details() const { return _details; }
    bool addressError() const { return _addressError; }

    QLineEdit *nameField() const { return _name; }
    QLineEdit *phoneField() const { return _phone; }
    QPlainTextEdit *addressField() const { return _address; }
    QLineEdit *feeField() const { return _fee; }
    QLabel *addressErrorLabel() const { return _error; }
    DialogActionButton *saveButton() const { return _save; }
    DialogActionButton *cancelButton() const { return _cancel; }

private:
    void _setError(bool on);

    std::optional<RstDeliveryDetails> _details;
    bool _addressError = false;
    QLineEdit *_name = nullptr;
    QLineEdit *_phone = nullptr;
    QPlainTextEdit *_address = nullptr;
    QLineEdit *_fee = nullptr;
    QLabel *_error = nullptr;
    DialogActionButton *_save = nullptr;
    DialogActionButton *_cancel = nullptr;
};

QCoro::Task<std::optional<RstDeliveryDetails>> askDelivery(QWidget *parent, const LanStrings &strings);

}  // namespace kelu
