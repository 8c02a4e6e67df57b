// Start-up's builder of the service bundle: every long-lived service once, each given what it
// needs. The database worker starts at once and opens its file at the first statement.
#pragma once

#include "presentation/shell/app_services.h"

#include <QCoro/QCoroTask>

// Opens the preferences and the secure store, then builds the rest over them. A failure to
// open the stores propagates.
QCoro::Task<AppServices> buildAppServices();
