// Start-up's builder of the service bundle: every long-lived service once, each given what it
// needs. The database worker starts at once and opens its file at the first statement.
#pragma once

#include "shell/app_services.h"
#include "data/network/api_client.h"
#include "data/services/auth_service.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kelu {

struct LanHubRuntimeOptions;
struct LanDeviceLinkOptions;

// What a start-up may put in place of the program's defaults (tests, the benchmarks).
struct AppServicesSetup {
    // Empty: the preferences file in the per-user folder and the platform keychain.
    std::shared_ptr<StorageService> storage;
    // Empty: the build's trust settings and time-outs.
    std::optional<ApiClientOptions> apiClient;
    // Empty: ApiConfig::v2BaseUrl.
    AuthService::BaseUrlBuilder baseUrlFor;
    // The start-up's update check: asked of the vendor's web origin (empty: the configured one),
    // unless turned off.
    bool checkForUpdates = true;
    QString updateOrigin;
    // The vendor's web origin of the screens before a session (sign-up, the account ID check,
    // the password reset); empty: the configured one.
    QString webOrigin;
    // The secrets of the restaurant's LAN link (the hub's TLS identity, the devices' keys);
    // empty: the platform keychain while it answers, else memory for the run.
    std::shared_ptr<SecureStore> secrets;
    // The restaurant hub's LAN ports and parts; empty: the program's.
    std::shared_ptr<LanHubRuntimeOptions> restaurantLan;
    // A LAN terminal's search for its hub; empty: the program's.
    std::shared_ptr<LanDeviceLinkOptions> restaurantLink;
};

// Opens the preferences and the secure store, then builds the rest over them. A failure to
// open the stores propagates.
QCoro::Task<AppServices> buildAppServices();
QCoro::Task<AppServices> buildAppServices(AppServicesSetup setup);

}  // namespace kelu
