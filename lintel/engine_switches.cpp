/*
 * Appends one switch to an environment variable, leaving what is already there in front of it.
 */
#include "engine_switches.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace lintel {

void applyEngineSwitches() {
    static constexpr char kVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    static constexpr char kOneRenderer[] = "--renderer-process-limit=1";
    QByteArray flags = qgetenv(kVariable);
    // A limit already set, whatever its number, wins.
    if (flags.contains("--renderer-process-limit"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += kOneRenderer;
    qputenv(kVariable, flags);
}

}  // namespace lintel
