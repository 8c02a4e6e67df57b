// The text the screens show for a print's outcome, in the current language: empty on success.
#pragma once

#include "domain/printing/print_result.h"

#include <QString>

namespace kelu {

QString printMessage(const PrintResult &result);

}  // namespace kelu
