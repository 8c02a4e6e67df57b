/*
 * Keeps one pointer to the installed bundle and hands out its services by reference. A scope sets
 * the pointer and later puts the former value back; each named accessor goes through
 * appServicesProvider and then checks that its own part is present.
 */
#include "shell/app_services_provider.h"

#include <string>

namespace kelu {

namespace {

// Not owned; null until a scope is made, which is what appServicesProvider tests.
const AppServices *installed = nullptr;

template <typename T>
T &member(const std::shared_ptr<T> &pointer, const char *name) {
    // A bundle built only in part (a test's) names the part it lacks.
    if (!pointer) throw std::logic_error(std::string("AppServices has no ") + name);
    return *pointer;
}

} // namespace

AppServicesNotInstalled::AppServicesNotInstalled()
    : std::logic_error("appServicesProvider not overridden") {}

// With A installed, a scope over B saves A and installs B; its end restores A, so nested scopes
// must end in reverse order.
AppServicesScope::AppServicesScope(const AppServices &services) : _previous(installed) {
    installed = &services;
}

AppServicesScope::~AppServicesScope() { installed = _previous; }

const AppServices &appServicesProvider() {
    if (!installed) throw AppServicesNotInstalled();
    return *installed;
}

StorageService &storageProvider() { return member(appServicesProvider().storage, "storage"); }
ThemeController &themeControllerProvider() {
    return member(appServicesProvider().themeController, "themeController");
}
LocaleController &localeControllerProvider() {
    return member(appServicesProvider().localeController, "localeController");
}
ApiClient &apiClientProvider() { return member(appServicesProvider().apiClient, "apiClient"); }
V2Api &v2ApiProvider() { return member(appServicesProvider().v2Api, "v2Api"); }
AuthService &authServiceProvider() {
    return member(appServicesProvider().authService, "authService");
}
ProductRepository &productRepositoryProvider() {
    return member(appServicesProvider().productRepository, "productRepository");
}

}  // namespace kelu
