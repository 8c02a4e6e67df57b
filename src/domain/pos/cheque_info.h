// The cheque details of a tender paid by cheque.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace kelu {

struct ChequeInfo {
    std::string number;
    std::string dueDate;  // a date as text
    std::optional<std::string> bankName;
    std::optional<std::string> bankBranch;
    std::optional<std::string> drawerName;

    static ChequeInfo fromJson(const nlohmann::ordered_json &object);
    // "number" and "due_date" always; the others when present and not empty.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const ChequeInfo &, const ChequeInfo &) = default;
};

}  // namespace kelu
