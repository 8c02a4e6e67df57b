// A cash box or bank account a tender can be booked to ("v2_cash_accounts").
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

struct CashAccountRef {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::string type = "cash";  // "cashbox" and "cash" mark a cash box
    std::string currency = "ILS";  // upper case
    std::vector<std::string> isDefaultFor;  // where this account is the default ("pos")

    static CashAccountRef fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const CashAccountRef &, const CashAccountRef &) = default;
};

}  // namespace kelu
