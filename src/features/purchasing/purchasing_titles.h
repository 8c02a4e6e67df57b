// PurchasingTitles: the route titles and menu labels of the back office's purchasing screens
// (the suppliers, the purchase invoices and returns and the warehouses), read by key over the
// tables the folders register (BackOfficeTitles). The folder's other texts are PurchasingTexts
// (features/purchasing/purchasing_texts.h), and the purchase form's common words TradeDocTexts.
#pragma once

#include "core/l10n/text_table.h"

namespace kelu {

class PurchasingTitles {
public:
    PurchasingTitles() = delete;

    // The rows of the area, for the titles and the checks of every text.
    static const TextTable &table();
};

}  // namespace kelu
