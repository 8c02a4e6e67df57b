/*
 * Adds up the voucher's payment lines and runs the checks in a fixed order: the total first, then
 * the lines from top to bottom, then the allocations, then what the purpose demands. The first
 * failure ends the run.
 */
#include "domain/treasury/voucher_check.h"

#include "base/text/trimmed.h"
#include "domain/treasury/voucher_allocations.h"

namespace kelu::treasury {

bool contraRequired(const std::string &purpose) { return purpose == "expense" || purpose == "other"; }

double voucherTotal(const std::vector<VoucherLineFacts> &lines) {
    double total = 0;
    for (const VoucherLineFacts &line : lines) total += line.value;
    return total;
}

std::optional<VoucherProblem> checkVoucher(const VoucherFacts &facts) {
    const double total = voucherTotal(facts.lines);
    if (!(total > 0)) return VoucherProblem{VoucherRefusal::totalNotPositive};
    for (std::size_t i = 0; i < facts.lines.size(); ++i) {
        const VoucherLineFacts &line = facts.lines[i];
        // A positive total does not prove every line: 100 and -20 add up to 80, and the second
        // line is refused here with index 1.
        if (!(line.value > 0)) return VoucherProblem{VoucherRefusal::lineNotPositive, i};
        if (line.method == "cheque" && trimmed(line.chequeNumber).empty()) return VoucherProblem{VoucherRefusal::chequeNumberMissing, i};
        // When the form holds no cash accounts, a missing clearing account proves nothing, so the
        // card line passes.
        if (line.method == "card" && facts.hasCashAccounts && !facts.hasCardClearing) {
            return VoucherProblem{VoucherRefusal::cardNeedsClearing, i};
        }
    }
    if (facts.allocationCount > 0 && overAllocated(facts.allocated, total)) return VoucherProblem{VoucherRefusal::overAllocated};
    if (facts.purpose == "invoice_settlement" && !facts.hasParty) return VoucherProblem{VoucherRefusal::settlementNeedsParty};
    if ((facts.purpose == "advance" || facts.purpose == "refund") && !facts.hasParty) return VoucherProblem{VoucherRefusal::purposeNeedsParty};
    if (contraRequired(facts.purpose) && !facts.hasContraAccount) return VoucherProblem{VoucherRefusal::purposeNeedsContra};
    return std::nullopt;
}

}  // namespace kelu::treasury
