// The guarded door to the service bundle. Start-up installs the bundle with an
// AppServicesScope around the root window; reading any accessor while no scope is installed
// throws AppServicesNotInstalled ("appServicesProvider not overridden"). There is no fallback.
#pragma once

#include "shell/app_services.h"

#include <stdexcept>

namespace kelu {

class AppServicesNotInstalled : public std::logic_error {
public:
    AppServicesNotInstalled();
};

// Installs a bundle for its lifetime; the bundle must outlive the scope. A scope made inside
// another one replaces it until it ends.
class AppServicesScope {
public:
    explicit AppServicesScope(const AppServices &services);
    ~AppServicesScope();
    AppServicesScope(const AppServicesScope &) = delete;
    AppServicesScope &operator=(const AppServicesScope &) = delete;

private:
    const AppServices *_previous;
};

const AppServices &appServicesProvider();
StorageService &storageProvider();
ThemeController &themeControllerProvider();
LocaleController &localeControllerProvider();
ApiClient &apiClientProvider();
V2Api &v2ApiProvider();
AuthService &authServiceProvider();
ProductRepository &productRepositoryProvider();

}  // namespace kelu
