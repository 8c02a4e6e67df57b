/*
 * Checks a transfer draft step by step and returns at the first problem, collecting the parsed
 * quantities along the way so the caller need not read the texts again.
 */
#include "domain/stock/transfer_draft_check.h"

#include "domain/stock/stock_quantity.h"

namespace kelu::stock {

TransferCheck checkTransferDraft(std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                                 const std::vector<std::string> &quantityTexts) {
    TransferCheck out;
    if (!from || !to) {
        out.problem = TransferProblem::warehousesMissing;
        return out;
    }
    if (*from == *to) {
        out.problem = TransferProblem::sameWarehouse;
        return out;
    }
    if (quantityTexts.empty()) {
        out.problem = TransferProblem::noLines;
        return out;
    }
    for (std::size_t at = 0; at < quantityTexts.size(); ++at) {
        const std::optional<double> qty = readLineQuantity(quantityTexts[at]);
        if (!qty) {
            out.problem = TransferProblem::badQuantity;
            out.line = at;
            // Drops the quantities read from earlier lines, so a failed check never hands back a
            // partial list.
            out.quantities.clear();
            return out;
        }
        out.quantities.push_back(*qty);
    }
    return out;
}

}  // namespace kelu::stock
