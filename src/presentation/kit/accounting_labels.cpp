/*
 * Turns server codes into display texts and reads the side of a ledger balance. Each code family
 * has one constant table; the label functions search it through labelOf or labelOrDash, and the
 * matching code lists are read from the same table, so a row added there appears in both. The two
 * balance functions share onDebitSide, which keeps the side word and the colour in agreement.
 */
#include "presentation/kit/accounting_labels.h"

#include "base/money/money_format.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_palette.h"

#include <cmath>
#include <span>

namespace kelu {

namespace {

// The text is a function, not a stored string, so the wording is fetched at each lookup rather
// than when the table is built.
struct Label {
    const char *code;
    QString (*text)();
};

using T = AccountingTexts;

const Label kMethods[] = {
    {"cash", &T::methodCash}, {"card", &T::methodCard}, {"cheque", &T::methodCheque},
    {"transfer", &T::methodTransfer}, {"wallet", &T::methodWallet},
};
const Label kPurposes[] = {
    {"invoice_settlement", &T::purposeInvoiceSettlement}, {"advance", &T::purposeAdvance},
    {"expense", &T::purposeExpense}, {"refund", &T::purposeRefund},
    {"commission", &T::purposeCommission}, {"other", &T::purposeOther},
};
const Label kTypes[] = {
    {"asset", &T::typeAsset}, {"liability", &T::typeLiability}, {"equity", &T::typeEquity},
    {"revenue", &T::typeRevenue}, {"expense", &T::typeExpense},
};
// Codes are unique within a table, not across them: "cash" is also a payment method and "expense"
// is both a purpose and a type, so a lookup must be given the right table.
const Label kSubtypes[] = {
    {"cash", &T::subCash}, {"bank", &T::subBank}, {"card_clearing", &T::subCardClearing},
    {"wallet", &T::subWallet}, {"receivable", &T::subReceivable}, {"payable", &T::subPayable},
    {"inventory", &T::subInventory}, {"grni", &T::subGrni}, {"vat_input", &T::subVatInput},
    {"vat_output", &T::subVatOutput}, {"cheques_receivable", &T::subChequesReceivable},
    {"cheques_payable", &T::subChequesPayable}, {"sales", &T::subSales},
    {"sales_returns", &T::subSalesReturns}, {"discounts", &T::subDiscounts}, {"cogs", &T::subCogs},
    {"inventory_adjustment", &T::subInventoryAdjustment}, {"fx_gain", &T::subFxGain},
    {"fx_loss", &T::subFxLoss}, {"rounding", &T::subRounding},
    {"retained_earnings", &T::subRetainedEarnings}, {"opening_balance", &T::subOpeningBalance},
    {"capital", &T::subCapital}, {"cash_difference", &T::subCashDifference},
    {"bank_fees", &T::subBankFees}, {"commission_expense", &T::subCommissionExpense},
    {"other", &T::subOther},
};
const Label kCashTypes[] = {
    {"cashbox", &T::cashbox}, {"bank", &T::cashBank}, {"card_clearing", &T::cashCardClearing},
    {"wallet", &T::cashWallet},
};

QString labelOf(std::span<const Label> table, const QString &code) {
    for (const Label &label : table) {
        if (code == QLatin1String(label.code)) return label.text();
    }
    // An unknown code is shown as it came, so a code newly added on the server still leaves
    // something readable.
    return code;
}

// A missing code and an empty one are treated alike; neither reaches the table.
QString labelOrDash(std::span<const Label> table, const std::optional<QString> &code) {
    if (!code || code->isEmpty()) return T::accountingNone();
    return labelOf(table, *code);
}

QStringList codesOf(std::span<const Label> table) {
    QStringList out;
    for (const Label &label : table) out << QString::fromLatin1(label.code);
    return out;
}

// Any nature other than "debit" counts as credit. For "debit", -50 gives true == false, so the
// credit side; for "credit", -50 gives false == false, so the debit side. Zero must be ruled out
// first, as both callers do: with "credit" it would land on the debit side.
bool onDebitSide(const QString &nature, double balance) { return (nature == QLatin1String("debit")) == (balance > 0); }

}  // namespace

QString paymentMethodLabel(const QString &method) { return labelOrDash(kMethods, method); }

QString salesPaymentMethodLabel(const QString &method) {
    if (method == QLatin1String("cash")) return T::salesMethodCash();
    // Goes to labelOf directly, because labelOrDash would replace the empty code.
    return labelOf(kMethods, method);
}

QString voucherPurposeLabel(const std::optional<QString> &purpose) { return labelOrDash(kPurposes, purpose); }
QString accountTypeLabel(const std::optional<QString> &type) { return labelOrDash(kTypes, type); }
QString accountSubtypeLabel(const std::optional<QString> &subtype) { return labelOrDash(kSubtypes, subtype); }
QString cashAccountTypeLabel(const QString &type) { return labelOrDash(kCashTypes, type); }

QStringList paymentMethodCodes() { return codesOf(kMethods); }
QStringList voucherPurposeCodes() { return codesOf(kPurposes); }
QStringList accountTypeCodes() { return codesOf(kTypes); }
QStringList accountSubtypeCodes() { return codesOf(kSubtypes); }
QStringList cashAccountTypeCodes() { return codesOf(kCashTypes); }

QString naturedBalanceLabel(double balance, const QString &nature) {
    if (MoneyFormat::isZero(balance)) return QString::fromStdString(MoneyFormat::format(0.0));
    const QString side = onDebitSide(nature, balance) ? T::sideDebit() : T::sideCredit();
    // The side word carries the sign, so the amount is made absolute: -50 with nature "credit"
    // reads as 50 and the debit word.
    return QString::fromStdString(MoneyFormat::format(std::fabs(balance))) + QLatin1Char(' ') + side;
}

std::optional<QColor> natureBalanceColor(const QString &nature, double balance) {
    if (MoneyFormat::isZero(balance)) return std::nullopt;
    return onDebitSide(nature, balance) ? AppColor::error : AppColor::success;
}

}  // namespace kelu
