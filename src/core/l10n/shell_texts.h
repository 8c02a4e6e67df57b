// ShellTexts: the shell's own texts, what the router's stand-in pages say. Each getter gives the
// text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class ShellTexts {
public:
    ShellTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString pageNotFound();    // the route names no screen
    static QString backOffice();      // the name of the back office (title of its stand-in page)
    static QString startFailed();     // title above the failure of the start-up check
};

}  // namespace kelu
