// SalesTitles: the route titles and menu labels of the back office's sales screens (the
// invoices and returns, the cashier receipts and the sales reports), read by key over the tables
// the folders register (BackOfficeTitles). The folder's other texts are SalesDocTexts
// (features/sales/sales_doc_texts.h), and the sales form's common words TradeDocTexts.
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
