/*
 * Keeps enrolment as plain preference entries: enrollOffline writes them, isEnrolled reads the
 * mark back, and clear removes them along with the device role but leaves the device UUID in
 * place.
 */
#include "data/services/lan_enrollment.h"

#include "core/services/storage_service.h"

#include <QCryptographicHash>

namespace kelu {

namespace LanEnrollment {

QString tenantTag(const QString &subdomain) {
    if (subdomain.isEmpty()) return {};
    const QByteArray digest = QCryptographicHash::hash(subdomain.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(16);
}

QCoro::Task<void> enrollOffline(StorageService &storage) {
    co_await storage.getOrCreateDeviceUuid();
    const std::optional<QString> subdomain = storage.subdomain();
    if (subdomain && !subdomain->isEmpty()) {
        const QString tag = tenantTag(*subdomain);
        co_await storage.savePrefString(QString::fromLatin1(kTenantTagKey), tag);
    }
    // Written last, so a failure in a step above passes on before this call marks the device as
    // enrolled.
    co_await storage.savePrefString(QString::fromLatin1(kEnrolledKey), QStringLiteral("1"));
}

bool isEnrolled(const StorageService &storage) {
    return storage.prefString(QString::fromLatin1(kEnrolledKey)) == QStringLiteral("1");
}

QCoro::Task<void> clear(StorageService &storage) {
    // The mark goes first: if a later removal fails, isEnrolled already answers false.
    co_await storage.removePref(QString::fromLatin1(kEnrolledKey));
    co_await storage.removePref(QString::fromLatin1(kTenantTagKey));
    co_await storage.saveDeviceRole(std::nullopt);
}

}  // namespace LanEnrollment

}  // namespace kelu
