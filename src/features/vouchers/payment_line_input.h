// What a voucher sends for its payment lines and settlements, built from what the person typed.
// A cheque line carries its cheque (number and bank trimmed, the drawer typed or else the
// party's name) and never a cash account; every other line carries its cash account. Each
// allocation settles the first open document with its target id. Qt-free.
#pragma once

#include "base/time/calendar_day.h"
#include "data/models/treasury/voucher_input.h"
#include "domain/treasury/voucher_allocations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu::features::vouchers {

struct PaymentLineEntry {
    std::string method = "cash";
    double amount = 0;
    std::optional<std::int64_t> cashAccountId;
    std::string reference;
    std::string chequeNumber;
    std::string bankName;
    std::string drawerName;
    CalendarDay dueDay{};
};

rest::VoucherLineInput paymentLineInput(const PaymentLineEntry &entry, const std::optional<std::string> &partyName);

// The open documents as (target id, target type), in the order received.
using TargetTypes = std::vector<std::pair<std::int64_t, std::string>>;
std::vector<rest::SettlementInput> settlementInputs(const treasury::VoucherAllocations &allocations, const TargetTypes &documents);

}  // namespace kelu::features::vouchers
