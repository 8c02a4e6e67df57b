// The small pieces the sales screens share: their money and number texts, a document's texts
// that read "—" when absent, its currency with the rate, a divider, and the label and amount
// line of a total (a section's column is the kit's, form_field_parts.h).
#pragma once

#include "presentation/kit/form_field_parts.h"

#include <QColor>
#include <QString>

#include <optional>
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
// The text, or "—" when it is absent or empty.
QString textOrDash(const std::string &text);
QString textOrDash(const std::optional<std::string> &text);
// The currency, followed by " × " and the exchange rate when the rate is not 1.
QString currencyWithRate(const std::string &currency, double rate);

QWidget *divider();

// A total's line: the label at the start and the amount text at the end. An emphasised line is
// bold and larger, its amount in the emphasis colour; a plain one has a muted label and a
// semi-bold amount.
QWidget *totalLine(const QString &label, const QString &amount, bool emphasised, const QColor &emphasis,
                   const QString &name = {});

}  // namespace kelu::features::sales
