// The path every stand-in route of the tenant's API starts with.
#pragma once

#include <QString>

namespace kelu {

inline const QString kApi = QStringLiteral("/api/v2");

}  // namespace kelu
