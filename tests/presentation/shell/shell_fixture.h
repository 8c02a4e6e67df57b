// The fixture of the shell tests: the tenant stand-in with the device routes, a fresh profile
// (the per-user data and configuration folders point into a temporary folder, so the program's
// own db.sqlite lands there), a StorageService over a preferences file of that profile and a
// secure store in memory, and the real start-up (AppShell::start with buildAppServices) with
// every account leading to the stand-in.
#pragma once

#include "support/tenant_fixture.h"
#include "support/tenant_routes_device.h"
#include "support/wait_outcome.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "shell/build_app_services.h"
#include "shell/app_shell.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelu {

class ShellFixture : public TenantFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up's replacements of the program's defaults: this profile's stores, a client
    // trusting the stand-in, and every subdomain leading to it.
    AppServicesSetup setup();
    // Runs the start-up and shows the window (1100 × 720).
    void start();
    // Waits until the router shows the path; false when it does not within a generous limit.
    bool waitForRoute(const std::string &path);

    void seedAccount();
    // An account and a remembered sign-in with its stored session (what a restart finds).
    void seedCashierSession();

    // PNGs of the window at 1280 px ("wide") and at `narrowWidth` ("narrow"), Arabic and English,
    // under build/screens/<folder>. A change of language makes the page again: `ready`, when
    // given, says when the page made again has loaded, and each picture waits for it.
    void shoot(const QString &name, int narrowWidth = 420, const QString &folder = QStringLiteral("shell"),
               const std::function<bool()> &ready = {});

    QString dataHome() const { return profile.filePath(QStringLiteral("data")); }
    // The program's database file of this profile.
    QString databasePath() const;

    QTemporaryDir profile;
    std::shared_ptr<DeviceTenant> tenant;
    std::shared_ptr<StorageService> storage;
    MemorySecureStore *secure = nullptr;
    std::unique_ptr<AppShell> shell;

private:
    std::unique_ptr<MemorySecureStore> _ownedSecure;
    std::optional<QByteArray> _oldData;
    std::optional<QByteArray> _oldConfig;
};

}  // namespace kelu
