// ErpTexts: the back office's shared menu and page titles: the menu's sections, its sub-groups
// and the titles and labels that several feature folders or the shell use; a folder keeps its
// own screens' titles in its own texts' table. The Qt-free menu and route tables name their
// texts by key ("erpSectionSales"), which BackOfficeTitles reads over the folders' tables and
// then this one; `text` gives the key's text in the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

#include <string_view>

namespace kelu {

class ErpTexts {
public:
    ErpTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    // The text of the key; a key the table does not hold gives itself.
    static QString text(std::string_view key);
    // Whether the table holds the key.
    static bool has(std::string_view key);
};

}  // namespace kelu
