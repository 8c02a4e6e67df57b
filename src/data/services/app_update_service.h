// AppUpdateService: asks the vendor's web service, once per run, whether a newer version of
// the program exists. The server decides from the version and build sent; nothing is compared
// on the device.
#pragma once

#include "data/models/updates/app_update_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;

// The running program's version text and build number.
struct AppVersion {
    QString version;
    QString build;

    // From the application's version: "1.4.2+87" gives version "1.4.2" and build "87"; without
    // a "+" the build is "0".
    static AppVersion current();
};

class AppUpdateService {
public:
    using LanguageCode = std::function<QString()>;

    // webOrigin empty: the configured vendor origin (ApiConfig::webOrigin).
    AppUpdateService(std::shared_ptr<ApiClient> client, LanguageCode languageCode,
                     AppVersion version = AppVersion::current(), QString webOrigin = {});

    // The offered update, or none. Fails (ApiException) on a transport failure, a refusal or
    // data that is no object; the prompt swallows that.
    QCoro::Task<std::optional<rest::AppUpdateInfo>> check();

private:
    std::shared_ptr<ApiClient> _client;
    LanguageCode _languageCode;
    AppVersion _version;
    QString _origin;
};

}  // namespace kelu
