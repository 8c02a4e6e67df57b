// ConnectionTexts: the texts of the connection errors of the REST client.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class ConnectionTexts {
public:
    ConnectionTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString networkErrorSetup();
    static QString accountUnavailable();
    static QString connectionInsecure();
    static QString serverBusy();
    static QString genericError();
};

}  // namespace kelu
