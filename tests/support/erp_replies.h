// The back office stand-in's shared replies (support/erp_route_support.h) as the people, users
// and dashboard endpoints name them.
#pragma once

#include "support/erp_route_support.h"

namespace kelu {

inline const QString &kErpBase = erp_routes::kBase;
using erp_routes::contains;
using erp_routes::notFound;
using erp_routes::once;
using erp_routes::paged;
using erp_routes::queryNumber;
using erp_routes::queryText;
using erp_routes::refused;

}  // namespace kelu
