// PromotionTexts: the texts of the back office's promotions (the list and the form). Each getter
// gives the text of the current language (TextTable::current); "{n}" is a promotion's name.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Groups the texts as static functions, so a caller needs no object and a misspelt key is a
// compile error instead of an empty label at run time. A new text needs a declaration here and a
// row of the same name in the source file's list.
class PromotionTexts {
public:
    // No instance can be made; the class holds no state of its own.
    PromotionTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString promoListTitle();
    static QString promoListLocked();
    static QString promoSearchHint();
    static QString promoAllChip();
    static QString promoNone();
    static QString promoAdd();
    // promoFrom and promoTo are pieces to be joined with dates and bring their own spacing, so the
    // caller adds none.
    static QString promoFrom();
    static QString promoTo();
    static QString promoScopeAll();
    static QString promoScopeItems();
    static QString promoPriorityPart();
    static QString promoCardOnlyChip();
    static QString promoExcludesChip();
    static QString promoOnceChip();
    static QString promoEditAction();
    static QString promoStop();
    static QString promoActivate();
    static QString promoDelete();
    static QString promoStopTitle();
    // This text, promoActivateAsk and promoDeleteAsk come back with "{n}" still in them; the
    // caller puts the name in before showing them.
    static QString promoStopAsk();
    static QString promoActivateTitle();
    static QString promoActivateAsk();
    static QString promoStatusUpdated();
    static QString promoStatusFailed();
    static QString promoDeleteTitle();
    static QString promoDeleteAsk();
    static QString promoDeleted();
    static QString promoDeleteFailed();
    static QString promoTypeItems();
    static QString promoTypeInvoice();
    static QString promoTypeBundle();
    static QString promoTypeOther();
    static QString promoActive();
    static QString promoStopped();
    static QString promoNewTitle();
    static QString promoEditTitle();
    static QString promoBasicSection();
    static QString promoName();
    static QString promoType();
    static QString promoPriority();
    // Tells the user the order: a promotion of priority 1 goes before one of priority 5.
    static QString promoPriorityHelper();
    static QString promoStatus();
    static QString promoParamsSection();
    static QString promoDiscountPercent();
    static QString promoInvoiceMin();
    static QString promoInvoiceMax();
    static QString promoQuantity();
    static QString promoBundlePrice();
    static QString promoPeriodSection();
    static QString promoStartDate();
    static QString promoEndDate();
    static QString promoPeriodNote();
    static QString promoRulesSection();
    static QString promoCountPerInvoice();
    // Tells the user that a count of 0 means no limit, not that the promotion never applies.
    static QString promoCountHelper();
    static QString promoOncePerInvoice();
    static QString promoCardOnly();
    static QString promoExcludeOther();
    static QString promoExcludeOtherNote();
    static QString promoItemsSection();
    static QString promoAddItem();
    static QString promoAllItems();
    static QString promoBundleNote();
    static QString promoItemNumber();
    static QString promoSetWord();
    static QString promoNoItems();
    static QString promoRemoveItem();
    static QString promoNotes();
    static QString promoSave();
    static QString promoPickTitle();
    static QString promoItemAlready();
    static QString promoEnterName();
    static QString promoNameTooLong();
    static QString promoPriorityRange();
    static QString promoInvalidValue();
    // Ends in a space, being the start of a sentence that the name of the wanted value completes.
    static QString promoEnter();
    static QString promoZeroOrMore();
    static QString promoDateOrder();
    static QString promoChooseItem();
    static QString promoSaved();
    static QString promoSaveFailed();
    static QString promoLoadFailed();
    static QString promoReadOnly();
    // For a missing create or update right. promoReadOnly covers the other case, a type that is
    // not edited here whatever the user's rights; the form page does not add this note to a
    // read-only promotion.
    static QString promoNoSaveRight();
};

}  // namespace kelu
