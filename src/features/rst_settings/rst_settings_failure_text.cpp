/*
 * Chooses the text of a failed settings call in a fixed order, the server's message before the
 * string table's entry for the failure code.
 */
#include "features/rst_settings/rst_settings_failure_text.h"

namespace kelu {

QString settingsFailureText(const RstApiOutcome &failure, const RstSettingsStrings &strings) {
    if (failure.message && !failure.message->empty()) return QString::fromStdString(*failure.message);
    const QString generic = strings[QStringLiteral("err_generic")];
    switch (failure.code) {
    case RstApiFailure::offline: return strings[QStringLiteral("offline")];
    case RstApiFailure::refused:
        // The argument is the status as text, so 404 adds " (HTTP 404)" to the generic words.
        if (!failure.args.empty()) return generic + QStringLiteral(" (HTTP %1)").arg(QString::fromStdString(failure.args.front()));
        return generic;
    case RstApiFailure::ok:
    case RstApiFailure::unclear: break;
    }
    return generic;
}

}  // namespace kelu
