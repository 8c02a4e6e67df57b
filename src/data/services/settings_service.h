// SettingsService: the device settings screen's view of the per-device settings the server
// keeps, of the store configuration the catalog download last brought, and of "sync now".
//
// Offline first: a changed setting is applied to the local copy at once; while the server
// cannot take it, it stays in the pending patch ("device_settings_pending"), which goes out with
// the next request that reaches the server. A pending change is removed only once the server has
// accepted a request that carried it, never dropped unsent.
#pragma once

#include "core/models/device_settings.h"
#include "core/models/store_config.h"
#include "base/json/json_utils.h"
#include "data/services/cache_result.h"
#include "data/services/push_result.h"
#include "data/services/sync_status.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class AppDatabase;
class StorageService;
class V2Api;
class V2PushService;
class V2SyncService;

class SettingsService {
public:
    // The text of a sync-metadata entry, none when absent (the catalog download's getMeta).
    using MetaReader = std::function<QCoro::Task<std::optional<QString>>(QString key)>;
    // Uploads the device's unsent sales documents (V2PushService::pushPending).
    using PendingPush = std::function<QCoro::Task<PushResult>()>;
    // The number of sales documents of the local tables still waiting for upload.
    using UnsentCount = std::function<QCoro::Task<int>()>;

    SettingsService(std::shared_ptr<V2Api> v2, std::shared_ptr<StorageService> storage,
                    MetaReader readMeta, PendingPush pushPending, UnsentCount countUnsent);

    // Sends the pending patch (kept on failure), then reads the server's settings; the pending
    // changes still kept are shown over them. A failed read answers the stored copy, stale.
    QCoro::Task<CacheResult<DeviceSettings>> fetchDeviceSettings();
    // Applies the patch (a JSON object) locally, then sends it together with the changes still
    // pending. True when the server took it; false when it stays pending. A patch that is no
    // object or holds a value of the wrong kind is refused (std::invalid_argument,
    // JsonTypeError) before anything is stored.
    QCoro::Task<bool> saveDeviceChanges(Json patch);
    // The store configuration built from the sync metadata "v2_company" and "v2_pos_settings";
    // without usable company metadata the stored copy, stale; without that either an
    // ApiException (settingsUpdateFailed, network).
    QCoro::Task<CacheResult<StoreConfig>> fetchStoreConfig();
    // Uploads the unsent sales documents and stamps the sync time; ApiException (syncFailed,
    // server) when the upload did not go through.
    QCoro::Task<SyncStatus> syncNow();
    // The stored sync time and the count of documents awaiting upload, from the sales tables.
    QCoro::Task<SyncStatus> syncStatus();

    // The preferences the service reads and writes.
    StorageService &storage() const { return *_storage; }

    // The sync-metadata reader of the catalog download.
    static MetaReader metaReaderOf(std::shared_ptr<V2SyncService> sync);
    // The upload of the device's unsent sales documents.
    static PendingPush pushOf(std::shared_ptr<V2PushService> push);
    // The count of the local sales tables: unsent, not cancelled, not restaurant invoices.
    static UnsentCount unsentCountOf(std::shared_ptr<AppDatabase> db);

    // The store configuration JSON (for StoreConfig::fromJson) of the two metadata objects.
    static Json storeConfigJson(const Json &company, const Json &posSettings);

private:
    // Removes from the pending patch every key whose pending value is the one that was sent.
    QCoro::Task<void> _dropAccepted(const Json &sent);

    std::shared_ptr<V2Api> _v2;
    std::shared_ptr<StorageService> _storage;
    MetaReader _readMeta;
    PendingPush _pushPending;
    UnsentCount _countUnsent;
};

}  // namespace kelu
