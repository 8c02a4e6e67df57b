/*
 * Turns the facts of a field receipt into the first refusal that applies, or nullopt when none
 * does.
 */
#include "domain/treasury/field_receipt_check.h"

#include "base/text/trimmed.h"
#include "domain/treasury/voucher_allocations.h"

namespace kelu::treasury {

std::optional<FieldReceiptRefusal> checkFieldReceipt(const FieldReceiptFacts &facts) {
    if (!facts.hasCustomer) return FieldReceiptRefusal::noCustomer;
    if (facts.amountInvalid) return FieldReceiptRefusal::amountUnreadable;
    // Written as a negation so that a NaN amount is refused too, since a greater-than comparison
    // with NaN is false.
    if (!(facts.amount > 0)) return FieldReceiptRefusal::amountNotPositive;
    if (facts.method == "cheque" && trimmed(facts.chequeNumber).empty()) return FieldReceiptRefusal::chequeNumberMissing;
    if (facts.hasAllocations && overAllocated(facts.allocated, facts.amount)) return FieldReceiptRefusal::overAllocated;
    return std::nullopt;
}

}  // namespace kelu::treasury
