// The amount text of the till's components: two decimals, then a space and the currency symbol
// when there is one ("12.50 ₪", or "12.50" alone). Every amount of the sale and return screens
// is written with it. trimNum writes the figures of discounts: whole numbers bare, others with
// at most two decimals ("10", "12.5").
#pragma once

#include <QString>

namespace kelu {

QString money(const QString &symbol, double amount);
QString trimNum(double value);

}  // namespace kelu
