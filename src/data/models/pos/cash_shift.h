// One cash shift as the server reports it.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

namespace rest {

struct CashShift {
    std::int64_t id = 0;
    std::optional<QString> clientUuid;  // given when a session action opened it
    std::optional<QDateTime> openedAt;
    std::optional<QDateTime> closedAt;  // none while open
    std::optional<double> expectedCash;
    std::optional<double> countedCash;
    // Counted minus expected: negative is a shortage, positive a surplus.
    std::optional<double> overShort;
    // "is_open"; without it, "status" read as the whole number 1.
    bool isOpen = false;
    std::optional<QString> cashAccountName;

    static CashShift fromJson(const Json &json);
};

}  // namespace rest

}  // namespace kelu
