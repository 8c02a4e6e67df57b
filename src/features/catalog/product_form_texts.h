// ProductFormTexts: the texts of the back office's product form.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// The declarations are written by hand, but their bodies are generated from the row list in the
// source file. A name here must match its key there exactly, while the order of the two may
// differ. To rename a text, change the row, the declaration and the callers together.
class ProductFormTexts {
public:
    ProductFormTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString newTitle();
    static QString editTitle();
    static QString productFormSave();
    static QString productFormSaved();
    static QString noSaveRight();
    static QString saveFailed();
    // Ends in a colon and a space, so the reason of the failure has to be appended.
    static QString pictureFailed();
    static QString pictureUnreadable();
    static QString basicTitle();
    static QString productFormName();
    static QString productFormNameEn();
    static QString productFormEnterName();
    static QString sku();
    static QString skuHelper();
    static QString description();
    static QString salePrice();
    static QString salePriceHelper();
    // Ends in a dash and a space for a name to follow: with a list called Retail the label reads
    // "Price — Retail".
    static QString priceOf();
    // Begins with a space, so it goes straight after a name: "Retail" becomes "Retail (default)".
    static QString defaultList();
    static QString enterPrice();
    static QString productFormInvalidValue();
    static QString zeroOrMore();
    static QString imageTitle();
    static QString productFormChangeImage();
    static QString chooseImage();
    static QString removeImage();
    static QString classificationTitle();
    static QString itemType();
    static QString typeStock();
    static QString typeService();
    static QString typeBundle();
    static QString itemGroup();
    static QString brand();
    static QString taxGroup();
    static QString productFormNone();
    static QString sellable();
    static QString purchasable();
    static QString productFormActive();
    static QString productFormUnitsTitle();
    static QString addUnit();
    static QString baseUnit();
    static QString baseUnitHelper();
    static QString noUnits();
    // Unlike noUnits, this is not a whole sentence: it ends in an opening «, so the unit's name
    // and a closing » must follow.
    static QString noUnitsSellIn();
    static QString unit();
    static QString factor();
    static QString positive();
    static QString productFormRemove();
    static QString defaultSales();
    static QString defaultPurchase();
    static QString barcodesTitle();
    static QString addBarcode();
    static QString barcode();
    static QString scan();
    static QString baseOne();
    static QString primary();
    static QString stockTitle();
    static QString trackStock();
    static QString notTracked();
    static QString negative();
    // Quotes the text of perSetting word for word in all three languages; change the two together.
    static QString negativeHelper();
    static QString perSetting();
    static QString productFormYes();
    static QString productFormNo();
    static QString costMethod();
    static QString average();
    static QString fifo();
    static QString minStock();
    static QString maxStock();
    static QString reorderQty();
    static QString lastCost();
    static QString lastCostNote();
    static QString movements();
};

}  // namespace kelu
