// PartyLookupTexts: the texts of the back office's party lookup lists (areas, account groups,
// salesmen). Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class PartyLookupTexts {
public:
    PartyLookupTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString areaName();
    static QString areaActive();
    static QString lookupGroupsTitle();
    static QString salesmenTitle();
    static QString salesmenNote();
    static QString salesmanName();
    static QString salesmanMobile();
    static QString salesmanActive();
    static QString commission();
    static QString salesmanGone();
};

}  // namespace kelu
