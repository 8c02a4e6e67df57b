// SalesTitles: the route titles and menu labels of the back office's sales screens (the
// invoices and returns, the cashier receipts and the sales reports), read by key over the tables
// the folders register (BackOfficeTitles). The folder's other texts stay shared in
// core/l10n/sales_doc_texts.h, which the kit's trade document declaration reads beside the
// purchasing texts.
#pragma once

#include "core/l10n/text_table.h"

namespace kelu {

class SalesTitles {
public:
    SalesTitles() = delete;

    // The rows of the area, for the titles and the checks of every text.
    static const TextTable &table();
};

}  // namespace kelu
