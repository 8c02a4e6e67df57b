// PurchasingTitles: the route titles and menu labels of the back office's purchasing screens
// (the suppliers, the purchase invoices and returns and the warehouses), read by key over the
// tables the folders register (BackOfficeTitles). The folder's other texts stay shared in
// core/l10n/purchasing_texts.h, which the kit's trade document declaration reads beside the
// sales texts.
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
