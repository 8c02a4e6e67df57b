// What the device settings screen shows of the upload of local sales: when the last "sync now"
// succeeded and how many sales documents still wait for upload.
#pragma once

#include <QString>

#include <optional>

namespace kelu {

struct SyncStatus {
    std::optional<QString> lastSyncAt;  // ISO-8601, as stored
    int pendingInvoices = 0;
};

}  // namespace kelu
