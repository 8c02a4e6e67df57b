/*
 * Turns amounts into text: money keeps two decimals, trimNum drops those it can.
 */
#include "presentation/kit/currency_amount.h"

#include <cmath>

namespace kelu {

QString money(const QString &symbol, double amount) {
    // Rounded first so that -0.004 does not come out as "-0.00".
    double rounded = std::round(amount * 100.0) / 100.0;
    // Negative zero equals 0, so this replaces it with a plain zero.
    if (rounded == 0) rounded = 0;
    const QString number = QString::number(rounded, 'f', 2);
    return symbol.isEmpty() ? number : number + QLatin1Char(' ') + symbol;
}

QString trimNum(double value) {
    // The bound keeps the cast within qint64.
    if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // 3.001 becomes "3.00", then "3.", then "3".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

}  // namespace kelu
