// The amount field of the till's cash dialogs: large bold digits, left to right and left-aligned
// in every language, a decimal keypad hint, and the error line under it.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelu {

struct CashAmountField {
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
};

// Adds the label, the field and its (hidden) error line to `layout`.
CashAmountField addCashAmountField(QVBoxLayout *layout, const QString &label, const QString &objectName);
// Shows the text under the field, or hides the line when it is empty.
void setCashAmountError(const CashAmountField &field, const QString &text);

}  // namespace kelu
