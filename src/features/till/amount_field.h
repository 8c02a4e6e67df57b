// The amount fields of the till: they take digits (Latin and Arabic-Indic) and the decimal point,
// left to right, and read their text through the user-number parser.
#pragma once

#include "base/text/amount_input.h"

#include <QString>

class QLineEdit;

namespace kelu {

void restrictToAmount(QLineEdit *field);
AmountInput readAmountField(const QString &text, int decimals);

}  // namespace kelu
