// The small pieces the sales screens share: their money and number texts, a section's column,
// a divider, and the label and amount line of a total.
#pragma once

#include <QColor>
#include <QString>

#include <string>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace kelu::features::sales {

// Money with its symbol, an amount without it, a quantity.
QString moneyText(double value);
QString amountText(double value);
QString qtyText(double value);
inline QString qt(const std::string &text) { return QString::fromStdString(text); }

// A widget with a column layout of the sections' spacing, handed back through `column`.
QWidget *sectionColumn(QVBoxLayout *&column);
QWidget *divider();

// A total's line: the label at the start and the amount text at the end. An emphasised line is
// bold and larger, its amount in the emphasis colour; a plain one has a muted label and a
// semi-bold amount.
QWidget *totalLine(const QString &label, const QString &amount, bool emphasised, const QColor &emphasis,
                   const QString &name = {});

}  // namespace kelu::features::sales
