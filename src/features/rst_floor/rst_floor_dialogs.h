// The dialogs and sheets of the floor and the session screen:
//   RstReservedDialog: a reserved table tapped: who and when, then cancel, open without the
//     reservation, or (with the right to manage reservations) confirm the arrival.
//   RstDiscountDialog: percent or amount and a value; text that does not read as a number is
//     refused and the dialog stays open (an empty field or 0 removes the discount).
//   RstChoiceSheet (the restaurant kit's): a bottom sheet of a title and buttons.
#pragma once

#include "rst_kit/rst_reason_dialog.h"

#include "restaurant/rst_call_results.h"
#include "rst_kit/rst_choice_sheet.h"

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QAbstractButton>
#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelu {

class DialogActionButton;

enum class RstReservedChoice { seat, walkIn };

class RstReservedDialog : public QDialog {
    Q_OBJECT
public:
    RstReservedDialog(QWidget *parent, const RstFloorTable &table, bool maySeat, const RstStrings &strings);
    std::optional<RstReservedChoice> choice() const { return _choice; }
    DialogActionButton *cancelButton() const { return _cancel; }
    DialogActionButton *walkInButton() const { return _walkIn; }
    DialogActionButton *seatButton() const { return _seat; } // null without the right
    QLabel *bodyLabel() const { return _body; }

private:
    std::optional<RstReservedChoice> _choice;
    DialogActionButton *_cancel = nullptr;
    DialogActionButton *_walkIn = nullptr;
    DialogActionButton *_seat = nullptr;
    QLabel *_body = nullptr;
};

QCoro::Task<std::optional<RstReservedChoice>> askReservedTable(QWidget *parent, const RstFloorTable &table, bool maySeat,
                                                               const RstStrings &strings);

struct RstDiscount {
    QString type; // "PERCENT" or "FIXED"
    double value = 0;
};

// The discount value of the typed text: an empty text is 0 (no discount); digits of any script,
// a decimal point or comma; none for text that does not read as a number.
std::optional<double> rstDiscountValue(const QString &text);

class RstDiscountDialog : public QDialog {
    Q_OBJECT
public:
    RstDiscountDialog(QWidget *parent, const RstStrings &strings);
    QRadioButton *percentButton() const { return _percent; }
    QRadioButton *fixedButton() const { return _fixed; }
    QLineEdit *amountField() const { return _amount; }
    QLabel *errorLabel() const { return _error; }
    DialogActionButton *confirmButton() const { return _confirm; }
    const std::optional<RstDiscount> &discount() const { return _discount; }

private:
    QRadioButton *_percent = nullptr;
    QRadioButton *_fixed = nullptr;
    QLineEdit *_amount = nullptr;
    QLabel *_error = nullptr;
    DialogActionButton *_confirm = nullptr;
    std::optional<RstDiscount> _discount;
};

QCoro::Task<std::optional<RstDiscount>> askDiscount(QWidget *parent, const RstStrings &strings);

}  // namespace kelu
