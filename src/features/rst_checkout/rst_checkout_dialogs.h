// The checkout's dialogs:
//   RstCheckoutDoneDialog: the bill is posted: a check mark, "Done", the invoice number and, when
//     there is change to give back, the change in large green figures; "Print receipt" prints
//     again and again while the dialog stays, "OK" closes it.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace kelu {

class DialogActionButton;

class RstCheckoutDoneDialog : public QDialog {
    Q_OBJECT
public:
    RstCheckoutDoneDialog(QWidget *parent, const QString &invoiceNumber, double change, const QString &currency,
                          std::function<void()> onPrint, const RstStrings &strings);

    QLabel *invoiceLabel() const { return _invoice; }
    QLabel *changeLabel() const { return _change; } // null without change
    DialogActionButton *printButton() const { return _print; }
    DialogActionButton *okButton() const { return _ok; }

private:
    QLabel *_invoice = nullptr;
    QLabel *_change = nullptr;
    DialogActionButton *_print = nullptr;
    DialogActionButton *_ok = nullptr;
};

}  // namespace kelu
