// The fixture of the catalog download and sales upload tests: the tenant stand-in with the sync
// routes (real TLS on loopback), a database on a file in a temporary folder, a StorageService
// over a preferences file, and V2Api with both tokens set.
#pragma once

#include "support/generated_catalog.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_sync.h"
#include "support/wait_outcome.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/v2/v2_api.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelu {

class SyncFixture : public TenantFixture {
protected:
    static inline const QString kDeviceToken = QStringLiteral("device-token-1");

    void SetUp() override {
        TenantFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        tenant = std::make_shared<SyncTenant>();
        tenant->deviceToken = kDeviceToken;
        installSyncRoutes(api, tenant);
        client->setTokens(QStringLiteral("cashier-token-1"), kDeviceToken);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("kelu.sqlite"))));
        storage = valueOf(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                                     std::make_unique<MemorySecureStore>()));
    }

    // Runs storage code on the database worker and gives its result.
    template <typename F> auto onDb(F fn) { return valueOf(db->run(std::move(fn))); }

    std::optional<QString> meta(const QString &key) {
        return onDb([key](DbConnection &c) { return db::syncMetaValue(c, key); });
    }
    void setMeta(const QString &key, std::optional<QString> value) {
        onDb([key, value](DbConnection &c) {
            db::writeSyncMeta(c, key, value);
            return 0;
        });
    }
    std::int64_t count(const QString &table) {
        return onDb([table](DbConnection &c) {
            return std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)));
        });
    }
    void exec(const QString &sql) {
        onDb([sql](DbConnection &c) {
            c.executeScript(sql);
            return 0;
        });
    }

    QTemporaryDir dir;
    std::shared_ptr<SyncTenant> tenant;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<StorageService> storage;
};

}  // namespace kelu
