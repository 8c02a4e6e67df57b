// Where a restaurant LAN pairing's secrets go on a desktop without a secret service: a file of
// their own in the per-user application data folder, readable by the user alone. Both halves of a
// pairing live there (a device's credentials, the LAN secret of its enrolment and the pinned hub
// fingerprint; the hub's TLS identity, without which every paired device would refuse it after
// a restart), so a kitchen display or waiter station keeps its pairing across restarts. The
// sign-in tokens and the keys the cloud hands out again with every configuration pull stay out of
// it: they are kept for the run only.
#pragma once

#include "core/services/fallback_secure_store.h"

namespace kelu {

inline constexpr char kLanPairingSecretsFile[] = "lan-pairing.json";

// The keys the file holds.
bool isLanPairingSecret(const QString &key);
// The file in `folder` (the per-user application data folder when empty).
SecureFallbackFile lanPairingSecretsFile(const QString &folder = {});

}  // namespace kelu
