// SaleTexts: the texts of the sale screen.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class SaleTexts {
public:
    SaleTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    // Formatted texts; the arguments are inserted unchanged.
    static QString invoiceSavedNumber(const QString &number);
    static QString unknownBarcode(const QString &code);
    static QString heldOrderFailed(const QString &error);

    static QString saleSearchHint();
    static QString qtyCommandsHint();
    static QString toggleKeyboard();
    static QString tabItems();
    static QString tabOrder();
    static QString allItems();
    static QString noMatchItem();
    static QString orderEmpty();
    static QString stockLabel();
    static QString stockOutWarning();
    static QString subtotalLabel();
    static QString discountLabel();
    static QString promoDiscountLabel();
    static QString taxLabel();
    static QString totalLabel();
    static QString payAndSave();
    static QString holdOrder();
    static QString heldOrders();
    static QString cancelOrderConfirm();
    static QString leaveCartTitle();
    static QString leaveCartMessage();
    static QString leaveCartConfirm();
    static QString cashierMenu();
    static QString removeLine();
    static QString editPrice();
    static QString amountLabel();
    static QString amountRequired();
    static QString priceBelowMin();
    static QString editQty();
    static QString qtyLabel();
    static QString qtyRequired();
    static QString lineDiscount();
    static QString discountPercentMode();
    static QString discountValueMode();
    static QString clearDiscount();
    static QString lineDiscountOverLimit();
    static QString returnsTitle();
    static QString backToTill();
    static QString saveReturn();
    static QString returnSaved();
};

}  // namespace kelu
