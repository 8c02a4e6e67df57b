// PurchasingTexts: the texts of the back office's purchasing screens that the purchasing folder
// alone says: the purchase form's own checks, the purchase lists and details, the suppliers and
// the warehouses (the form's common words are TradeDocTexts). Each getter gives the text of the
// current language (TextTable::current); "{name}" marks what the caller puts in.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// The getters return QString by value, so a caller may run replace() straight on the result, as
// the supplier page does, and the table keeps its "{name}" marker. A label keeps the text it was
// given, so a page has to be built again to show another language.
class PurchasingTexts {
public:
    PurchasingTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString purchaseOrder();
    static QString purchaseOrders();
    static QString goodsReceipt();
    static QString goodsReceipts();
    // Also the label of the supplier page's "purchase" button, which opens a new purchase invoice.
    static QString purchaseInvoice();
    static QString purchaseInvoices();
    static QString purchaseReturn();
    static QString purchaseReturns();
    static QString purNoViewRight();
    static QString purLoadFailed();
    static QString purSupplier();
    static QString purQty();
    static QString purUnitCost();
    static QString purLineDiscount();
    static QString purBadNumber();
    static QString purChooseSupplier();
    static QString purAddOneItem();
    static QString purWarehouseBeforePost();
    static QString purPercentRange();
    static QString purBadQty();
    static QString purBadCost();
    static QString purBadDiscount();
    static QString purSearchHint();
    static QString purNoDocs();
    static QString purClearSupplier();
    static QString purDraftNumber();
    static QString purReferencePart();
    static QString purLeftPart();
    static QString purPaidLabel();
    static QString purPartialLabel();
    static QString purUnpaidLabel();
    static QString purDocDataSection();
    static QString supplierInvoiceDate();
    static QString supplierRefRow();
    static QString purDueDateRow();
    // Labels a row among the supplier's data too, so the wording has to suit more than a document.
    static QString purCurrencyRow();
    static QString purOriginRow();
    static QString purPostedAtRow();
    static QString purCancelReasonRow();
    static QString purItemNumber();
    static QString purDiscountPart();
    static QString purTaxPart();
    static QString purLandedPart();
    static QString purBatchPart();
    static QString purTotalsSection();
    static QString purTaxRow();
    static QString purLandedRow();
    static QString purGrandTotalRow();
    static QString purSettledRow();
    static QString purRemainingRow();
    static QString purEditDraft();
    static QString purPostAction();
    static QString purReturnFromInvoice();
    static QString purCancelDocument();
    static QString purPostTitle();
    static QString purPostQuestion();
    static QString purCancelReasonHint();
    static QString purDocCancelled();
    static QString purActionFailed();
    static QString suppliersTitle();
    // Lock text of the supplier page, which asks for "parties.parties.view".
    static QString purNoPartiesViewRight();
    // One lock text for both uses of the supplier form, the create right and the update right, so
    // it has to fit adding as well as editing.
    static QString purNoPartiesEditRight();
    // Doubles as the title of the supplier form when it is opened without an id.
    static QString purNewSupplierButton();
    static QString supplierSearchHint();
    static QString purNoSuppliersYet();
    static QString purAlsoCustomerChip();
    // Also the value of the state row for a supplier that is not active, opposite
    // purActiveValue().
    static QString purStoppedChip();
    static QString supplierCodePart();
    static QString purStopSupplierTitle();
    static QString purStopSupplierQuestion();
    static QString purStopAction();
    static QString purActivateSupplierTitle();
    static QString purActivateSupplierQuestion();
    static QString purActivateAction();
    static QString purStateUpdated();
    static QString purStateUpdateFailed();
    // Title of the supplier page until the supplier is loaded; the supplier's name then takes its
    // place.
    static QString supplierWord();
    static QString supplierBalance();
    static QString supBalanced();
    // For a balance above zero. The amount beside it is shown without its sign, so this label and
    // purOwedBySupplier() carry the direction.
    static QString purOwedToSupplier();
    static QString purOwedBySupplier();
    // Heading of the data card on both the supplier page and the supplier form.
    static QString supplierData();
    static QString purNameRow();
    // Labels the row on the supplier page and the code field of the supplier form.
    static QString purCodeRow();
    static QString purMobileRow();
    static QString purPhoneRow();
    static QString purTaxNumberRow();
    static QString purPaymentTermsRow();
    // "{n}" takes the days of the payment terms, so terms of 30 put "30" in its place.
    static QString purDaysValue();
    static QString purStateRow();
    static QString purActiveValue();
    static QString purNoteRow();
    static QString purBothRolesNote();
    // "{n}" takes the number of open documents. The card is left out when there are none, so the
    // number is at least 1.
    static QString supOpenInvoices();
    // "{a}" takes the document's grand total, not what remains of it; the remaining amount has a
    // label of its own.
    static QString purOpenTotalPart();
    // "{d}" takes the due date. The text is appended directly to purOpenTotalPart(), so any
    // separator between the two has to be part of the texts.
    static QString purOpenDuePart();
    static QString purEditAction();
    static QString supStatementAction();
    static QString purPaymentVoucherAction();
    static QString purEditSupplierTitle();
    static QString supplierNameField();
    static QString supCodeHelp();
    static QString purPaymentTermsField();
    static QString purAlsoCustomerSwitch();
    static QString purAlsoCustomerHelp();
    static QString purActiveSwitch();
    static QString purSaveLabel();
    // Given by the form's name check when the name is empty after trimming.
    static QString purNameRequired();
    static QString supplierAdded();
    static QString supplierSaved();
    static QString supplierSaveFailed();
    static QString purWarehousesTitle();
    static QString purNoWarehousesRight();
    static QString purNewWarehouse();
    static QString purEditWarehouse();
    static QString purNoWarehouses();
    static QString whDefaultChip();
    static QString purTypeMain();
    static QString purTypeShop();
    static QString purTypeDamaged();
    static QString purTypeTransit();
    static QString purSetDefaultAction();
    static QString purDefaultTitle();
    static QString purDefaultQuestion();
    static QString purSetAction();
    static QString purDefaultSet();
    static QString purQuickSaveFailed();
    static QString purCodeField();
    static QString whCodeRequired();
    static QString purWarehouseNameField();
    static QString purTypeField();
    static QString purDefaultSwitch();
    static QString purWarehouseSaved();
    static QString purWarehouseSaveFailed();
};

}  // namespace kelu
