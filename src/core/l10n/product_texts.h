// ProductTexts: the texts of product definition at the till.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class ProductTexts {
public:
    ProductTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString defineProduct();
    static QString productName();
    static QString productNumber();
    static QString productBarcode();
    static QString productSalePrice();
    static QString productGroup();
    static QString save();
    static QString productNameRequired();
    static QString productAdded();
    static QString barcodeInUse();
    static QString noPermissionDefine();
    static QString defineNeedsConnection();
};

}  // namespace kelu
