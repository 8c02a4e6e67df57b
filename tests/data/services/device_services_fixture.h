// The fixture of the device service tests: the tenant stand-in with the device routes (real
// TLS on loopback), a StorageService over a preferences file in a temporary folder and a
// MemorySecureStore, V2Api, and an AuthService whose account subdomains all lead to the stand-in.
#pragma once

#include "support/shared_secure_store.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_device.h"
#include "support/wait_outcome.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/utils/validators.h"
#include "data/services/auth_service.h"
#include "data/v2/v2_api.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelu {

class DeviceServicesFixture : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        tenant = std::make_shared<DeviceTenant>();
        installDeviceRoutes(api, tenant);
        openStorage();
        v2 = std::make_shared<V2Api>(client);
        auth = makeAuth(client, v2);
    }

    // (Re)opens the storage over the same preferences file and secure store, as a restart does.
    void openStorage() {
        auto secureStore = std::make_unique<MemorySecureStore>();
        if (!secure) {
            secure = secureStore.get();
            ownedSecure = std::move(secureStore);
        }
        storage = valueOf(StorageService::create(PreferenceStore::open(preferencesPath()),
                                                 std::make_unique<SharedSecureStore>(secure)));
    }

    std::shared_ptr<AuthService> makeAuth(std::shared_ptr<ApiClient> apiClient,
                                          std::shared_ptr<V2Api> v2Api,
                                          AuthService::ComputerNameReader name = {}) {
        const QString base = api.baseUrl();
        AuthService::BaseUrlBuilder builder = [base](const QString &subdomain) -> std::optional<QString> {
            if (!Validators::isValidSubdomain(subdomain)) return std::nullopt;
            return base;
        };
        if (!name) name = [] { return std::optional<QString>(QStringLiteral("TILL-01")); };
        return std::make_shared<AuthService>(apiClient, storage, v2Api, builder, name);
    }

    // A full sign-in: account, user (remembered), device.
    void signIn(bool remember = true) {
        finish(auth->setupAccount(QStringLiteral("shop")));
        LoginRequest request{tenant->username, tenant->password, remember, false};
        valueOf(auth->login(request));
    }

    QString preferencesPath() const { return dir.filePath(QStringLiteral("preferences.json")); }
    QByteArray preferencesText() const {
        QFile file(preferencesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::optional<QString> secret(const QString &key) {
        return valueOf(secure->read(key));
    }

    QTemporaryDir dir;
    std::shared_ptr<DeviceTenant> tenant;
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<AuthService> auth;
    MemorySecureStore *secure = nullptr;

private:
    std::unique_ptr<MemorySecureStore> ownedSecure;
};

}  // namespace kelu
