/*
 * Checks a transfer in a fixed order and returns the first refusal; the ids may be dereferenced
 * only once the first check has passed.
 */
#include "domain/treasury/transfer_check.h"

namespace kelu {

bool crossCurrency(const TransferChoice &choice) {
    // A missing currency on either side gives false, so no received amount is demanded then.
    return choice.fromCurrency && choice.toCurrency && *choice.fromCurrency != *choice.toCurrency;
}

TransferRefusal transferRefusal(const TransferChoice &choice) {
    if (!choice.fromId || !choice.toId) return TransferRefusal::chooseBoth;
    if (*choice.fromId == *choice.toId) return TransferRefusal::sameAccount;
    if (crossCurrency(choice) && !(choice.received > 0)) return TransferRefusal::receivedMissing;
    return TransferRefusal::none;
}

}  // namespace kelu
