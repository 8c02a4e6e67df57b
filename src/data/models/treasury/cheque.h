// Cheques: one falling due, and the short reply of an action on a cheque.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct ChequeDue {
    std::int64_t id = 0;
    std::string number;
    // "received" (taken in) or "issued" (given out).
    std::string direction = "received";
    std::optional<std::string> bankName;
    std::optional<std::string> drawerName;
    double amount = 0;
    std::string currency = "ILS";
    std::optional<QDateTime> dueDate;
    // "in_hand", "deposited", "issued", "presented" or "returned".
    std::string status = "in_hand";
    // Days past the due date.
    std::int64_t overdueDays = 0;

    static ChequeDue fromJson(const Json &json);
    Json toJson() const;

    bool isReceived() const { return direction == "received"; }

    bool operator==(const ChequeDue &) const = default;
};

// The reply of a cheque action, of which only the id and the currency are kept.
struct Cheque {
    std::int64_t id = 0;
    std::string currency = "ILS";

    static Cheque fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Cheque &) const = default;
};

}  // namespace rest

}  // namespace kelu
