// RestaurantHubTexts: the texts of the restaurant hub's page, which shows what runs on this till
// until the floor screen does.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class RestaurantHubTexts {
public:
    RestaurantHubTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString title();
    static QString floorComing();
    static QString lanPort();
    static QString lanNotServing();
    static QString pairedDevices();
    static QString connectedDevices();
    static QString outboxPending();
    static QString outboxErrors();
    static QString terminalTitle();
    static QString terminalBody();
};

}  // namespace kelu
