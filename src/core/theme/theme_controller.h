// The observable theme mode. It starts from the stored device settings (dark when they say
// dark, light otherwise; never the system mode) and writes every change back to them, pending for
// the server's copy of them.
#pragma once

#include "core/models/theme_mode.h"
#include "core/utils/observable.h"

#include <QCoro/QCoroTask>

namespace kelu {

class StorageService;

class ThemeController : public Observable<ThemeMode> {
public:
    explicit ThemeController(StorageService &storage, QObject *parent = nullptr);

    ThemeMode mode() const { return value(); }
    // An unchanged mode does nothing. Otherwise observers are told at once and the mode is then
    // saved ("dark" for the dark mode, "light" for any other).
    QCoro::Task<void> setMode(ThemeMode mode);

private:
    StorageService &_storage;
};

}  // namespace kelu
