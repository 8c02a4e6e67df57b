// The checks a transfer draft passes before it is sent, in their order: both warehouses chosen,
// two different warehouses, at least one line, and every line's quantity a plain number above
// zero (the first line that fails is named). Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu::stock {

enum class TransferProblem { none, warehousesMissing, sameWarehouse, noLines, badQuantity };

struct TransferCheck {
    TransferProblem problem = TransferProblem::none;
    // The failing line's position for badQuantity.
    std::size_t line = 0;
    // The lines' quantities as read, in line order, when every check passed.
    std::vector<double> quantities;
};

TransferCheck checkTransferDraft(std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                                 const std::vector<std::string> &quantityTexts);

}  // namespace kelu::stock
