// AppServices: the long-lived services of the program, built once at start-up by
// buildAppServices (presentation/shell/build_app_services.h) and never replaced; nothing in it is
// disposed before the process ends. Screens and controllers reach it through the accessors of
// app_services_provider.h.
#pragma once

#include <memory>

class StorageService;
class ThemeController;
class LocaleController;
class ApiClient;
class V2Api;
class AuthService;
class AppDatabase;
class ProductRepository;

struct AppServices {
    // In the bundle's field order. The sync, push, sequence and shift services, the print
    // service with its printers and the sync scheduler join as start-up builds them.
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<ApiClient> apiClient;
    std::shared_ptr<V2Api> v2Api;
    std::shared_ptr<AuthService> authService;
    std::shared_ptr<ThemeController> themeController;
    std::shared_ptr<LocaleController> localeController;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ProductRepository> productRepository;
};

// The core's part of the bundle over a storage service: the theme controller and the language
// controller (which switches the texts to the stored language as it is made). The rest stays
// empty; tests and tools that need only the core use this.
AppServices buildCoreServices(std::shared_ptr<StorageService> storage);
