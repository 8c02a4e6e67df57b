// settingsFailureText: the words the restaurant settings screen shows for a failed settings call, in
// the table's language: the server's words where its reply gave them, "offline" without a reply,
// "err_generic" with "(HTTP n)" for a reply that said nothing, else "err_generic" alone.
#pragma once

#include "features/rst_settings/rst_settings_api.h"
#include "features/rst_settings/rst_settings_strings.h"

#include <QString>

namespace kelu {

QString settingsFailureText(const RstApiOutcome &failure, const RstSettingsStrings &strings);

}  // namespace kelu
