#include "core/services/api_config.h"

#include "core/utils/validators.h"

#include <QFile>
#include <QRegularExpression>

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
// Set in a build for the local demo tenant only: the tenant may have taken another free port
// on 127.0.0.1, and writes the origin it serves into this file beside its root.
#ifndef KELU_DEMO_ORIGIN_FILE
#define KELU_DEMO_ORIGIN_FILE ""
#endif

namespace kelu {

namespace ApiConfig {

namespace {

// The demo tenant's origin as it wrote it, when it is an HTTPS origin on 127.0.0.1; otherwise
// the built one. Read once: the program is restarted after the demo tenant is.
QString builtOrDemoOrigin(const QString &built) {
    static const QString demo = [] {
        const QString path = QStringLiteral(KELU_DEMO_ORIGIN_FILE);
        if (path.isEmpty()) return QString();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QString();
        const QString text = QString::fromUtf8(file.read(64)).trimmed();
        static const QRegularExpression loopback(QStringLiteral("^https://127\\.0\\.0\\.1:[0-9]{1,5}$"));
        return loopback.match(text).hasMatch() ? text : QString();
    }();
    return demo.isEmpty() ? built : demo;
}

}  // namespace

QString apiDomain() { return QStringLiteral(KELU_API_DOMAIN); }
QString apiOrigin() { return builtOrDemoOrigin(QStringLiteral(KELU_API_ORIGIN)); }
QString webOrigin() { return builtOrDemoOrigin(QStringLiteral(KELU_WEB_ORIGIN)); }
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
