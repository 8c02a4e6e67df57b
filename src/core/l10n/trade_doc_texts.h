// TradeDocTexts: the texts of the kit's trade document form, as a sale and as a purchase say
// them (the title and lock, the header, the line cards, the discounts, the estimate, the buttons
// and the outcomes of a save and a post), with the few of them the sales and purchasing screens
// say too. Each getter gives the text of the current language (TextTable::current); "{name}"
// marks what the caller puts in.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class TradeDocTexts {
public:
    TradeDocTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString salesDocNoEditRight();
    static QString salesDocEditTitle();
    static QString salesDocNewTitle();
    static QString saveAndPost();
    static QString saveDraft();
    static QString linesCaption();
    static QString salesDocAddItem();
    static QString headerSection();
    static QString salesDocWarehouse();
    static QString date();
    static QString dueDateOptional();
    static QString referenceOptional();
    static QString salesDocUnit();
    static QString salesDocBaseUnit();
    static QString originalLineDiscount();
    static QString salesDocRemoveLine();
    static QString discountTaxSection();
    static QString discountPercent();
    static QString discountAmount();
    static QString pricesIncludeTax();
    static QString salesDocNotes();
    static QString estimateSection();
    static QString estimateTotal();
    static QString estimateDiscount();
    static QString netBeforeTax();
    static QString estimateNote();
    static QString salesDocSaveFailed();
    static QString salesDocDocPosted();
    static QString draftSaved();
    static QString creditTitle();
    static QString creditQuestion();
    static QString creditConfirm();
    static QString postRefused();
    static QString purEditTitle();
    static QString purNewTitle();
    static QString purNoEditRight();
    static QString purHeaderSection();
    static QString purWarehouse();
    static QString purDate();
    static QString purDueDate();
    static QString supplierReferenceField();
    static QString purLines();
    static QString purAddItem();
    static QString purRemoveLine();
    static QString purUnit();
    static QString purBaseUnit();
    static QString purDiscountSection();
    static QString purDiscountPercent();
    static QString purDiscountAmount();
    static QString purPricesIncludeTax();
    static QString purNotes();
    static QString purEstimateSection();
    static QString purSubtotal();
    static QString purDiscount();
    static QString purNet();
    static QString purEstimateNote();
    static QString purSaveDraft();
    static QString purSaveAndPost();
    static QString purSaveFailed();
    static QString purPostFailed();
    static QString purPosted();
    static QString purDraftSaved();
    static QString purSavedNotPosted();
};

}  // namespace kelu
