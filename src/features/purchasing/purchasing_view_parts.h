// The small pieces the purchasing screens share: their money and number texts, a section's
// column, a labelled field with the note line under it, and a decimal entry field.
#pragma once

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

// A widget with a column layout of the sections' spacing, handed back through `column`.
QWidget *sectionColumn(QVBoxLayout *&column);
// The label above the field and, when notes are given, the note line of the key under it.
QWidget *labelledField(const QString &label, QWidget *field, FieldNotes *notes = nullptr, const std::string &key = {});
QLineEdit *decimalField(const QString &name, const QString &text);

}  // namespace features::purchasing

}  // namespace kelu
