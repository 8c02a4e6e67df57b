/*
 * Ties the observable mode to storage: the constructor reads the stored flag, and setMode tells
 * observers before it awaits the two writes.
 */
#include "core/theme/theme_controller.h"

#include "core/models/device_settings.h"
#include "core/services/storage_service.h"

#include <nlohmann/json.hpp>

namespace kelu {

// Reads the storage parameter because the base is initialised before _storage.
ThemeController::ThemeController(StorageService &storage, QObject *parent)
    : Observable<ThemeMode>(storage.deviceSettings().dark() ? ThemeMode::Dark : ThemeMode::Light,
                            parent),
      _storage(storage) {}

QCoro::Task<void> ThemeController::setMode(ThemeMode mode) {
    if (!setValue(mode)) co_return;
    co_await _storage.saveThemeMode(mode);
    // Pending for the server's copy of the device settings, as the language is.
    nlohmann::ordered_json change = nlohmann::ordered_json::object();
    // Names the theme alone: Dark gives {"theme":"dark"}.
    change["theme"] = mode == ThemeMode::Dark ? "dark" : "light";
    co_await _storage.mergePendingDeviceChanges(std::move(change));
}

}  // namespace kelu
