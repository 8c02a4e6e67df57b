#include "core/theme/theme_controller.h"

#include "core/models/device_settings.h"
#include "core/services/storage_service.h"

namespace kelu {

ThemeController::ThemeController(StorageService &storage, QObject *parent)
    : Observable<ThemeMode>(storage.deviceSettings().dark() ? ThemeMode::Dark : ThemeMode::Light,
                            parent),
      _storage(storage) {}

QCoro::Task<void> ThemeController::setMode(ThemeMode mode) {
    if (!setValue(mode)) co_return;
    co_await _storage.saveThemeMode(mode);
}

}  // namespace kelu
