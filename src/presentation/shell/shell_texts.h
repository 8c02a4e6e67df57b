// The shell's own texts: what the router's stand-in pages say. One row per key in Arabic,
// English and Hebrew; each getter gives the text of the current language (TextTable::current).
#pragma once

#include <QString>

namespace kelu {

namespace ShellTexts {

QString screenNotReady();  // the screen behind this route is not built yet
QString pageNotFound();    // the route names no screen
QString backOffice();      // the name of the back office (title of its stand-in page)
QString lanTerminal();     // the name of the LAN terminal screen
QString startFailed();     // title above the failure of the start-up check

}  // namespace ShellTexts

}  // namespace kelu
