// The small pieces the purchasing screens share: their money and number texts and a decimal
// entry field (a section's column and a labelled field are the kit's, form_field_parts.h).
#pragma once

#include "presentation/kit/form_field_parts.h"

#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace kelu {

class FieldNotes;

namespace features::purchasing {

// Money with its symbol, an amount without it, a quantity.
QString moneyText(double value);
QString amountText(double value);
QString qtyText(double value);
inline QString qt(const std::string &text) { return QString::fromStdString(text); }

QLineEdit *decimalField(const QString &name, const QString &text);

}  // namespace features::purchasing

}  // namespace kelu
