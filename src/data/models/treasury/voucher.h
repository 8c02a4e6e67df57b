// A receipt or payment voucher with its payment lines and its settlements against documents.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct VoucherLine {
    std::int64_t id = 0;
    // "cash", "card", "cheque", "transfer" or "wallet".
    std::string method = "cash";
    std::optional<std::int64_t> cashAccountId;
    std::string currency = "ILS";
    double amount = 0;
    double feeAmount = 0;
    // The cheque of a cheque line.
    std::optional<std::int64_t> chequeId;
    std::optional<std::string> reference;

    static VoucherLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const VoucherLine &) const = default;
};

// The part of a voucher settled against one document.
struct VoucherSettlement {
    std::int64_t id = 0;
    std::string targetType;
    std::int64_t targetId = 0;
    double amount = 0;

    static VoucherSettlement fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const VoucherSettlement &) const = default;
};

struct Voucher {
    std::int64_t id = 0;
    std::string number;
    // "draft", "posted", "cancelled" or "closed".
    std::string status = "draft";
    std::optional<QDateTime> documentDate;
    // The customer or supplier.
    std::optional<std::string> partyName;
    // "invoice_settlement", "advance", "expense", "refund", "commission" or "other".
    std::optional<std::string> purpose;
    std::string currency = "ILS";
    // Rate to the base currency.
    double exchangeRate = 1;
    double total = 0;
    double totalBase = 0;
    // Settled against documents, and not settled; base currency.
    double allocatedBase = 0;
    double unallocatedBase = 0;
    std::optional<std::string> reference;
    std::optional<std::string> notes;
    std::optional<std::string> cancelReason;
    std::vector<VoucherLine> lines;
    std::vector<VoucherSettlement> settlements;

    static Voucher fromJson(const Json &json);
    Json toJson() const;

    bool isDraft() const { return status == "draft"; }
    bool isPosted() const { return status == "posted"; }

    bool operator==(const Voucher &) const = default;
};

}  // namespace rest

}  // namespace kelu
