// The parts of the till's cash dialogs (open and close a shift): the frame with its title, and
// the amount field: large bold digits, left to right and left-aligned in every language, a
// decimal keypad hint, and the error line under it.
#pragma once

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelu {

struct CashAmountField {
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
};

// Names the dialog, gives it its title and minimum width, and returns its column with the title
// in it.
QVBoxLayout *cashDialogColumn(QDialog *dialog, const QString &objectName, const QString &title, int minimumWidth);
// Adds the label, the field and its (hidden) error line to `layout`.
CashAmountField addCashAmountField(QVBoxLayout *layout, const QString &label, const QString &objectName);
// Shows the text under the field, or hides the line when it is empty.
void setCashAmountError(const CashAmountField &field, const QString &text);

}  // namespace kelu
