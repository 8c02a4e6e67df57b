// The vendor's API domain: a tenant's REST API lives at "https://<subdomain>.<domain>/api/v2".
#pragma once

#include <QString>

inline QString defaultApiDomain() { return QStringLiteral("kelu.app"); }
