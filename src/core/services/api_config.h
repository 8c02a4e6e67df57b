// Where the program finds the vendor's services; fixed when the program is built (CMake cache
// variables KELU_API_DOMAIN, KELU_API_ORIGIN, KELU_WEB_ORIGIN and KELU_EXTRA_ROOTS_FILE, or the
// KELU_DEMO_TENANT preset that points them at the local demo tenant).
#pragma once

#include <QString>

#include <optional>

namespace kelu {

namespace ApiConfig {

// The vendor's API domain: a tenant's API lives at "https://<subdomain>.<domain>/api/v2".
QString apiDomain();

// When not empty, the one origin ("https://127.0.0.1:8443") that serves every tenant's API in
// place of the per-tenant hosts; the local demo tenant is reached this way.
QString apiOrigin();

// The vendor's root web origin (sign-up, subdomain check, password reset, update check).
QString webOrigin();

// A PEM file of further trusted root certificates, read when a client is made; empty in the
// production build. The demo tenant writes its run-time CA there.
QString extraRootsFile();

// The base URL of a tenant's REST API, "https://<subdomain>.<domain>/api/v2" (or the one origin's
// "/api/v2"); none for a subdomain that breaks the subdomain rule, so no stored or typed text
// can shape the host.
std::optional<QString> v2BaseUrl(const QString &subdomain);

}  // namespace ApiConfig

}  // namespace kelu
