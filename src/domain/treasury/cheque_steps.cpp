/*
 * Maps a cheque's status to its next steps by plain string comparison, then narrows that list to a
 * person's rights; the bank need is judged from the step alone, not from the status.
 */
#include "domain/treasury/cheque_steps.h"

#include <algorithm>

namespace kelu {

std::vector<std::string> chequeSteps(std::string_view status) {
    if (status == "in_hand") return {"deposit", "collect", "return"};
    if (status == "deposited") return {"collect", "return"};
    if (status == "issued") return {"present"};
    if (status == "presented") return {"clear", "return"};
    if (status == "returned") return {"deposit"};
    return {};
}

std::vector<std::string> offeredChequeSteps(std::string_view status, bool mayUpdate, bool mayReturn) {
    if (!mayUpdate) return {};
    std::vector<std::string> steps = chequeSteps(status);
    // Only an exact "return" goes and the rest keep their order, so "presented" without the return
    // right leaves just "clear".
    if (!mayReturn) std::erase(steps, std::string("return"));
    return steps;
}

ChequeBank chequeBankNeed(std::string_view step) {
    if (step == "deposit") return ChequeBank::required;
    if (step == "collect" || step == "clear") return ChequeBank::optional;
    return ChequeBank::none;
}

}  // namespace kelu
