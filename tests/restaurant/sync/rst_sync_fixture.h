// A hub on a real database file (the engine fixture) whose cloud is the tenant API stand-in
// with the restaurant endpoints, real preferences (the stand-in's base URL, the hub's
// "device_uuid") and a REST client trusting the stand-in.
#pragma once

#include "restaurant/rst_hub_fixture.h"
#include "support/tenant_routes_restaurant.h"
#include "support/tenant_stand_in.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"

#include <QTemporaryDir>

namespace kelu {

class RstSyncTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        openFile();
        ASSERT_TRUE(api.listen());
        installRestaurantRoutes(api, tenant);
        ApiClientOptions options;
        options.extraRoots = {api.caCertificate()};
        options.withSystemRoots = false;
        options.timeouts.connect = std::chrono::seconds(10);
        options.timeouts.send = std::chrono::seconds(10);
        options.timeouts.receive = std::chrono::seconds(20);
        options.retryWait = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
        client = ApiClient::create(std::move(options));
        client->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));
        ASSERT_TRUE(prefsDir.isValid());
        storage = await(StorageService::create(PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json"))),
                                               std::make_unique<MemorySecureStore>()));
        await(storage->savePrefString(QStringLiteral("device_uuid"), QStringLiteral("hub-1")));
        await(storage->saveAccount(api.baseUrl(), QStringLiteral("demo")));
    }

    // The file is made at the first job; the fixtures write rows into it directly.
    void openFile() { await(db().run([](DbConnection &) { return 0; })); }

    // The requests that reached the stand-in, as "METHOD /path" without the API prefix.
    std::vector<std::string> requestLines() const {
        std::vector<std::string> out;
        for (const StandInRequest &r : api.requests())
            out.push_back(r.method.toStdString() + " " + r.path.mid(7).toStdString());
        return out;
    }
    std::string text(const std::string &sql) { return RawDb(path()).text(sql); }

    TenantStandIn api;
    std::shared_ptr<RestaurantTenant> tenant = std::make_shared<RestaurantTenant>();
    std::shared_ptr<ApiClient> client;
    QTemporaryDir prefsDir;
    std::shared_ptr<StorageService> storage;
};

}  // namespace kelu
