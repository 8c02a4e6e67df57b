// The labels of the server's codes on the accounting and document screens, from the
// accounting text table, and the side of a ledger balance. A code outside a table comes back
// unchanged; the tables are also the choice lists of the screens that pick such a code, in the
// order `*Codes()` gives.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelu {

// Payment methods of vouchers ("cash", "card", "cheque", "transfer", "wallet"); the empty code
// gives "—".
QString paymentMethodLabel(const QString &method);
// The same of the sales document lists, whose cash label is spelled "نقداً" and whose empty code
// stays empty.
QString salesPaymentMethodLabel(const QString &method);
QString voucherPurposeLabel(const std::optional<QString> &purpose);
QString accountTypeLabel(const std::optional<QString> &type);
QString accountSubtypeLabel(const std::optional<QString> &subtype);
QString cashAccountTypeLabel(const QString &type);

QStringList paymentMethodCodes();
QStringList voucherPurposeCodes();
QStringList accountTypeCodes();
QStringList accountSubtypeCodes();
QStringList cashAccountTypeCodes();

// A ledger balance read in the direction of the account's nature ("debit" or "credit") lies on
// the debit side when (nature is "debit") equals (balance > 0). The label: the money text of 0
// for a zero balance (below 0.005), else of the absolute value, a blank and "مدين" or "دائن".
QString naturedBalanceLabel(double balance, const QString &nature);
// Red for the debit side, green for the credit side, none for a zero balance.
std::optional<QColor> natureBalanceColor(const QString &nature, double balance);

}  // namespace kelu
