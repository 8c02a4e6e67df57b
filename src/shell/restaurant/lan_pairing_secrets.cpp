/*
 * Picks out the four LAN pairing keys and hands that test on as the file's `holds` filter, so a
 * caller gets place and filter in one object.
 */
#include "shell/restaurant/lan_pairing_secrets.h"

#include "core/services/file_secure_store.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_tls_identity.h"

#include <QStandardPaths>

namespace kelu {

bool isLanPairingSecret(const QString &key) {
    // Keys must match whole and in case; a new pairing secret is held by the file once listed
    // here.
    for (const char *kept : {LanDeviceLink::kCredentialsKey, LanDeviceLink::kSecretKey, LanDeviceLink::kHubFingerprintKey,
                             LanTlsIdentity::kStoreKey})
        if (key == QLatin1String(kept)) return true;
    return false;
}

SecureFallbackFile lanPairingSecretsFile(const QString &folder) {
    const QString base = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    SecureFallbackFile file;
    file.store = std::make_unique<FileSecureStore>(base + QLatin1Char('/') + QLatin1String(kLanPairingSecretsFile));
    file.holds = isLanPairingSecret;
    return file;
}

}  // namespace kelu
