// The text a LAN device's screen shows for a failure: a restaurant refusal's code text from the
// LAN table ("err." + code, the general text for a code without one), else the general text.
#pragma once

#include "core/l10n/lan_strings.h"

#include <exception>

namespace kelu {

QString lanFailureText(std::exception_ptr error, const LanStrings &strings);

}  // namespace kelu
