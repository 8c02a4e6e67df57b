// Four of the five sections of the device settings (the printer has a file of its own): the
// store's data, sync and local data, appearance and language, and the session. Each is drawn
// anew from the controller at every redraw and holds nothing of its own.
#pragma once

#include "core/models/store_config.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace kelu {

class SettingsController;

// Starts one of the controller's operations on behalf of the screen (failures are shown).
using SettingsRun = std::function<void(QCoro::Task<void>)>;

QWidget *storeSection(SettingsController &controller);
QWidget *syncSection(SettingsController &controller, const SettingsRun &run);
QWidget *appearanceSection(SettingsController &controller, const SettingsRun &run);
QWidget *sessionSection(SettingsController &controller);

// The tax rate as the number reads followed by "%" (16%, 7.5%); empty without a rate.
QString taxRateText(const StoreConfig &config);

}  // namespace kelu
