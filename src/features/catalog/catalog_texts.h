// CatalogTexts: the texts of the back office's catalog lists (manufacturers, units, variant attributes),
// and the route titles and menu labels of the folder's screens.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Static functions only, so callers need no object. A getter returns the string in the language
// current at the call, so a text already copied into a label, a form declaration or an exception
// keeps that language until it is built again. Some texts are parts of a sentence that callers
// join with a plain +, so the spaces between the parts must come from the texts themselves.
class CatalogTexts {
public:
    CatalogTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString erpItemsList();
    static QString erpItemGroups();
    static QString erpBrands();
    static QString erpUnits();
    static QString erpVariantAttributes();
    static QString erpPriceLists();
    static QString erpOptionTemplates();
    static QString erpPromotions();
    static QString erpQuickProducts();
    static QString erpNewItem();
    static QString erpEditItem();
    static QString erpNewPromotion();
    static QString erpEditPromotion();
    static QString brandsTitle();
    static QString brandName();
    static QString brandActive();
    static QString unitsTitle();
    static QString unitCode();
    static QString unitCodeHint();
    static QString unitName();
    static QString unitDecimals();
    static QString unitsRestore();
    static QString attributesTitle();
    static QString attributesNote();
    static QString attributeName();
    static QString attributeValues();
    static QString attributeValuesHint();
    static QString valuesSeparator();
    static QString itemsTitle();
    static QString noItems();
    static QString itemsSearchHint();
    static QString groupFilter();
    static QString allGroups();
    static QString add();
    static QString noCode();
    static QString taxLine();
    // Names the action, not the state: the group's card menu shows it while the group is active,
    // and activate() while it is inactive.
    static QString deactivate();
    static QString activate();
    static QString deactivateItemTitle();
    static QString activateItemTitle();
    static QString deactivateItemAsk();
    static QString activateItemAsk();
    static QString statusUpdated();
    // The groups page shows it when a toggle fails without an ApiException; a refusal by the
    // server keeps its own message.
    static QString statusFailed();
    static QString groupsTitle();
    static QString noGroups();
    static QString name();
    static QString nameEn();
    static QString code();
    // The group form's refusal for a name that is empty after trimming, so a name of blanks gets
    // it too.
    static QString enterName();
    // The first tax choice of the group form; its key is the empty text, which the save turns into
    // null.
    static QString none();
    static QString catalogSave();
    // After a group is saved it is shown on the screen under the dialog, since the dialog is
    // closing by then.
    static QString saved();
    static QString edit();
    static QString remove();
    static QString active();
    static QString inactive();
    // Serves twice in the group form: as the field's label, and as the start of the switch's own
    // text before active() or inactive().
    static QString status();
    // Put directly behind a number, as in 12 followed by this text, so the text has to begin with
    // its own space if one is wanted. The same goes for subgroupsCount().
    static QString itemsCount();
    static QString subgroupsCount();
    static QString addImage();
    static QString changeImage();
    static QString deleteImage();
    static QString editGroup();
    static QString newGroup();
    static QString parentGroup();
    // The first parent choice, with an empty key: picking it saves the group with a null parent,
    // at the top of the tree.
    static QString mainGroup();
    static QString defaultTax();
    static QString defaultTaxHelper();
    static QString order();
    static QString deleteGroupTitle();
    // The opening of the question; the quoted group name follows, then cannotUndo() closes it.
    static QString deleteGroupAsk();
    static QString cannotUndo();
    static QString groupDeleted();
    static QString groupDeleteFailed();
    static QString deactivateGroupTitle();
    static QString activateGroupTitle();
    // Followed by the quoted name and askEnd(), as is activateGroupAsk(), so neither text should
    // carry its own question mark.
    static QString deactivateGroupAsk();
    static QString activateGroupAsk();
    static QString askEnd();  // the question mark that ends a question built of parts
    static QString groupImageSaved();
    static QString imageDeleted();
    // Covers both steps of setting a group's image, the picking and the upload.
    static QString imageSaveFailed();
    static QString imageDeleteFailed();
    static QString groupSaveFailed();
    // Told when a toggle reads the groups again and the id is no longer among them.
    static QString groupGone();
    static QString priceListsTitle();
    static QString noPriceLists();
    static QString defaultChip();
    static QString sale();
    static QString purchase();
    static QString taxInclusive();
    static QString pricesCount();
    static QString inheritsPart();
    static QString itemPrices();
    static QString fillMissing();
    static QString noFillSource();
    static QString fillFromTitle();
    static QString defaultSuffix();
    static QString filled();
    static QString pricesWord();
    static QString nothingToFill();
    static QString fillFailed();
    static QString editPriceList();
    static QString newPriceList();
    static QString catalogCurrency();
    static QString type();
    static QString inheritsFrom();
    static QString independent();
    static QString inheritsHelper();
    static QString adjustment();
    static QString maxDiscount();
    static QString invalidValue();
    static QString taxInclusivePrices();
    static QString defaultListSwitch();
    static QString activeList();
    static QString inactiveList();
    static QString listSaveFailed();
    static QString noPriceRows();
    static QString priceRowsSearchHint();
    static QString unpricedOnly();
    static QString itemNumber();
    static QString parentOfVariants();
    static QString variant();
    static QString fromQty();
    static QString inherited();
    static QString noPrice();
    static QString itemPrice();
    static QString priceIn();
    static QString enterValidPrice();
    static QString priceSaveFailed();
    static QString quickTitle();
    static QString noQuickItems();
    static QString cashierBoard();
    static QString cashierBoardHelper();
    static QString myList();
    static QString addItem();
    static QString addQuickItemTitle();
    static QString alreadyAdded();
    static QString added();
    static QString removeQuickTitle();
    static QString removeQuickAsk();
    static QString removeQuickEnd();
    static QString deleted();
    static QString orderSaved();
};

}  // namespace kelu
