// The idempotency key a request to the stand-in carries, empty when it carries none.
#pragma once

#include "support/tenant_stand_in.h"

#include <QString>

namespace kelu {

inline QString keyOf(const StandInRequest &request) {
    return QString::fromUtf8(request.header("Idempotency-Key").value_or(QByteArray()));
}

}  // namespace kelu
