// PartyListTexts: the texts of the back office's party lists (the areas).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class PartyListTexts {
public:
    PartyListTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString areasTitle();
};

}  // namespace kelu
