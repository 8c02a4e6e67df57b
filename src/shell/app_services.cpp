/*
 * Makes the theme and language controllers over the storage that the bundle holds.
 */
#include "shell/app_services.h"

#include "core/i18n/locale_controller.h"
#include "core/services/storage_service.h"
#include "core/theme/theme_controller.h"

namespace kelu {

AppServices buildCoreServices(std::shared_ptr<StorageService> storage) {
    AppServices services;
    services.storage = std::move(storage);
    // Dereferences the storage, so it must be non-null and already in the bundle.
    services.themeController = std::make_shared<ThemeController>(*services.storage);
    services.localeController = std::make_shared<LocaleController>(*services.storage);
    return services;
}

}  // namespace kelu
