// A bill still open to change: drafted, or unposted after a cancelled checkout.
#pragma once

#include <QString>

namespace kelu {

inline bool isOpenBill(const QString &status) {
    return status == QLatin1String("DRAFT") || status == QLatin1String("UNPOSTED");
}

}  // namespace kelu
