/*
 * Copies typed payment values and allocations into the structures a voucher request carries,
 * leaving a reference or drawer unset when only blanks were typed.
 */
#include "features/vouchers/payment_line_input.h"

#include "base/text/trimmed.h"

namespace kelu::features::vouchers {

rest::VoucherLineInput paymentLineInput(const PaymentLineEntry &entry, const std::optional<std::string> &partyName) {
    rest::VoucherLineInput line;
    line.method = entry.method;
    line.amount = entry.amount;
    if (entry.method != "cheque") line.cashAccountId = entry.cashAccountId;
    if (std::string reference = trimmed(entry.reference); !reference.empty()) line.reference = std::move(reference);
    if (entry.method == "cheque") {
        rest::ChequeInput cheque;
        cheque.number = trimmed(entry.chequeNumber);
        cheque.dueDate = apiDate(entry.dueDay);
        cheque.bankName = trimmed(entry.bankName);
        std::string drawer = trimmed(entry.drawerName);
        // A drawer typed as blanks with the party name " Shop A " gives "Shop A"; if both are
        // blank the field stays unset.
        if (drawer.empty() && partyName) drawer = trimmed(*partyName);
        if (!drawer.empty()) cheque.drawerName = std::move(drawer);
        line.cheque = std::move(cheque);
    }
    return line;
}

std::vector<rest::SettlementInput> settlementInputs(const treasury::VoucherAllocations &allocations, const TargetTypes &documents) {
    std::vector<rest::SettlementInput> out;
    for (const auto &[targetId, amount] : allocations.entries()) {
        rest::SettlementInput settlement;
        // An allocation holds only id and amount, so the type is looked up: allocation 12 for 50
        // with documents (9, "x") and (12, "y") gives type "y", id 12, amount 50.
        for (const auto &[id, type] : documents) {
            if (id == targetId) {
                settlement.targetType = type;
                break;
            }
        }
        settlement.targetId = targetId;
        settlement.amount = amount;
        out.push_back(std::move(settlement));
    }
    return out;
}

}  // namespace kelu::features::vouchers
