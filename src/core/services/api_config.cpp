#include "core/services/api_config.h"

#include "core/utils/validators.h"

// The build sets these for this file only; the defaults are the production values.
#ifndef KELU_API_DOMAIN
#define KELU_API_DOMAIN "kelu.app"
#endif
#ifndef KELU_API_ORIGIN
#define KELU_API_ORIGIN ""
#endif
#ifndef KELU_WEB_ORIGIN
#define KELU_WEB_ORIGIN "https://kelu.app"
#endif
#ifndef KELU_EXTRA_ROOTS_FILE
#define KELU_EXTRA_ROOTS_FILE ""
#endif

namespace kelu {

namespace ApiConfig {

QString apiDomain() { return QStringLiteral(KELU_API_DOMAIN); }
QString apiOrigin() { return QStringLiteral(KELU_API_ORIGIN); }
QString webOrigin() { return QStringLiteral(KELU_WEB_ORIGIN); }
QString extraRootsFile() { return QStringLiteral(KELU_EXTRA_ROOTS_FILE); }

std::optional<QString> v2BaseUrl(const QString &subdomain) {
    if (!Validators::isValidSubdomain(subdomain)) return std::nullopt;
    const QString origin = apiOrigin();
    if (!origin.isEmpty()) return origin + QStringLiteral("/api/v2");
    return QStringLiteral("https://") + subdomain + QLatin1Char('.') + apiDomain() +
           QStringLiteral("/api/v2");
}

}  // namespace ApiConfig

}  // namespace kelu
