/*
 * Builds the texts of a cash account's row from the account's raw values. The subtitle collects
 * its parts in a list and joins them at the end, and the uses inside it go through the same
 * value-to-label mapping that is open to other callers.
 */
#include "features/accounting/cash_account_labels.h"

#include "features/accounting/ledger_texts.h"
#include "core/l10n/text_table.h"
#include "core/utils/q_text.h"
#include "presentation/kit/accounting_labels.h"

#include <QStringList>

namespace kelu::features::accounting {

const std::vector<std::string> &defaultForValues() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> values = {"pos", "receipts", "payments", "card", "deposits"};
    return values;
}

QString defaultForLabel(const std::string &value) {
    if (value == "pos") return LedgerTexts::forPos();
    if (value == "receipts") return LedgerTexts::forReceipts();
    if (value == "payments") return LedgerTexts::forPayments();
    if (value == "card") return LedgerTexts::forCard();
    if (value == "deposits") return LedgerTexts::forDeposits();
    return qText(value);
}

QString cashAccountSubtitle(const rest::CashAccount &account) {
    QStringList parts;
    // An absent code and an empty one are both left out, since an empty part would still get its
    // separator and the line would begin with " · ".
    if (account.code && !account.code->empty()) parts << qText(*account.code);
    parts << cashAccountTypeLabel(qText(account.type));
    parts << qText(account.currency);
    if (account.bankName && !account.bankName->empty()) parts << qText(*account.bankName);
    if (!account.isDefaultFor.empty()) {
        QStringList uses;
        for (const std::string &value : account.isDefaultFor) uses << defaultForLabel(value);
        // Arabic has a comma of its own.
        const bool arabic = TextTable::current().code() == QLatin1String("ar");
        parts << LedgerTexts::defaultFor() + uses.join(arabic ? QStringLiteral("، ") : QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace kelu::features::accounting
