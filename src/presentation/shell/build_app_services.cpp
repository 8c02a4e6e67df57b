/*
 * Builds the start-up bundle by filling the core bundle one step at a time. The order of the steps
 * matters, as the later services are made from members that the earlier lines have set.
 */
#include "presentation/shell/build_app_services.h"

#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/repositories/product_repository.h"
#include "data/services/auth_service.h"
#include "data/v2/v2_api.h"

QCoro::Task<AppServices> buildAppServices() {
    std::shared_ptr<StorageService> storage = co_await StorageService::create();
    AppServices services = buildCoreServices(std::move(storage));
    services.apiClient = ApiClient::create();
    // `storage` was moved into the bundle above, so its address is read through
    // `services.storage`.
    services.v2Api = std::make_shared<V2Api>(services.apiClient, services.storage->v2BaseUrl());
    services.authService =
        std::make_shared<AuthService>(services.apiClient, services.storage, services.v2Api);
    services.database = std::make_shared<AppDatabase>(AppDatabase::open());
    services.productRepository = std::make_shared<ProductRepository>(*services.database);
    co_return services;
}
