// The checks a receipt or payment voucher passes before it is sent, in the order they are
// asked; the first that fails names the refusal (and, for a line's refusal, the line). Qt-free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelu::treasury {

enum class VoucherRefusal {
    totalNotPositive,      // the lines add up to nothing
    lineNotPositive,       // a line's amount is not above zero
    chequeNumberMissing,   // a cheque line without its number
    cardNeedsClearing,     // a card line while no allowed cash account clears cards
    overAllocated,         // more allocated than the voucher's total
    settlementNeedsParty,  // settling invoices without a party
    purposeNeedsParty,     // an advance or a refund without a party
    purposeNeedsContra,    // an expense or "other" without a contra account
};

struct VoucherLineFacts {
    std::string method;  // "cash", "card", "cheque", "transfer", "wallet"
    double value = 0;
    std::string chequeNumber;  // as typed
};

struct VoucherFacts {
    std::vector<VoucherLineFacts> lines;
    // The cash accounts the form holds (none when they could not be loaded) and whether one of
    // them is a card clearing account.
    bool hasCashAccounts = false;
    bool hasCardClearing = false;
    std::size_t allocationCount = 0;
    double allocated = 0;
    std::string purpose;
    bool hasParty = false;
    bool hasContraAccount = false;
};

struct VoucherProblem {
    VoucherRefusal refusal;
    std::size_t line = 0;  // the line a line refusal names
    bool operator==(const VoucherProblem &) const = default;
};

// The purposes that need a contra account: "expense" and "other".
bool contraRequired(const std::string &purpose);
double voucherTotal(const std::vector<VoucherLineFacts> &lines);
std::optional<VoucherProblem> checkVoucher(const VoucherFacts &facts);

}  // namespace kelu::treasury
