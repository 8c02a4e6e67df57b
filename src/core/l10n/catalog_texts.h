// CatalogTexts: the texts of the back office's catalog lists (the brands).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class CatalogTexts {
public:
    CatalogTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString brandsTitle();
    static QString brandName();
    static QString brandActive();
};

}  // namespace kelu
