// One tender of a sale, and the stored JSON form of a sale's tenders (the invoice's payments).
#pragma once

#include "domain/pos/cheque_info.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct PosPayment {
    std::string method = "cash";  // a configured payment method code
    std::string amount = "0";     // decimal text, as the writer formatted it
    std::optional<std::int64_t> cashAccountId;
    std::optional<std::string> currency;
    std::optional<std::string> reference;
    std::optional<std::string> feeAmount;  // decimal text
    std::optional<ChequeInfo> cheque;

    static PosPayment fromJson(const nlohmann::ordered_json &object);
    nlohmann::ordered_json toJson() const;

    // The tenders of a stored payments text; unreadable text gives none, non-objects are skipped.
    static std::vector<PosPayment> decode(std::optional<std::string_view> text);
    static std::string encode(const std::vector<PosPayment> &tenders);
    // Sums of the amounts read as numbers (an unreadable amount counts as 0).
    static double total(const std::vector<PosPayment> &tenders);
    static double totalOf(const std::vector<PosPayment> &tenders, std::string_view method);

    friend bool operator==(const PosPayment &, const PosPayment &) = default;
};

}  // namespace kelu
