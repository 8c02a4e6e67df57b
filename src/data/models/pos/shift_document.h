// One row of a shift's document lists (an invoice, a return or a receipt). The table, order and
// tip fields are filled for documents that the restaurant closed into sales.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

namespace rest {

struct ShiftDocument {
    std::int64_t id = 0;
    QString docNumber;
    std::optional<QString> customerName;
    double total = 0;  // "grand_total", else "total", else "amount"
    std::int64_t status = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QString> paymentMethod;
    std::optional<std::int64_t> invoiceId;
    std::optional<QString> table;
    std::optional<QString> orderType;  // upper case
    std::optional<QString> orderNumber;
    std::optional<QString> invoiceNumber;
    bool isTip = false;

    static ShiftDocument fromJson(const Json &json);
};

}  // namespace rest

}  // namespace kelu
