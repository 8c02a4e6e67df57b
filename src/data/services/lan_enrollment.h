// LanEnrollment: marks this computer as a restaurant LAN terminal. The offline enrolment needs
// no server: the device gets its UUID, the tag of the stored account and the enrolled mark.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelu {

class StorageService;

namespace LanEnrollment {

// The preference keys of the enrolment.
inline constexpr const char *kEnrolledKey = "rst.lan.enrolled";
inline constexpr const char *kTenantTagKey = "rst.lan.tenant_tag";

// The first 16 hexadecimal digits of the SHA-256 of the subdomain; empty for an empty one.
QString tenantTag(const QString &subdomain);

// Makes sure "device_uuid" holds a UUID, stores the tenant tag of the stored subdomain (when
// there is one) and "1" under the enrolled key. Failures of the preference store pass on.
QCoro::Task<void> enrollOffline(StorageService &storage);

// True exactly when the enrolled key holds the text "1".
bool isEnrolled(const StorageService &storage);

// Undoes the enrolment: the enrolled mark, the tenant tag and the device role go. The hub's
// credentials, the LAN secret and the pinned fingerprint are the device link's to forget.
QCoro::Task<void> clear(StorageService &storage);

}  // namespace LanEnrollment

}  // namespace kelu
