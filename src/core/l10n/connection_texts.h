// ConnectionTexts: the texts of the connection errors of the REST client.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "base/outcome/request_failure.h"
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

    // The text of a failure without words: a time-out "networkErrorSetup", no secure connection
    // "connectionInsecure", a busy server "serverBusy", an unreachable one "accountUnavailable",
    // anything else "genericError".
    static QString of(RequestFailure failure);
};

}  // namespace kelu
