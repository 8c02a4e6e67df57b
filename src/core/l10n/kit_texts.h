// KitTexts: the texts of the screen kit and the back-office frame (the prompts, the state views,
// the pickers and search sheets, the scanner, the PDF button, the drawer). Each getter gives the
// text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class KitTexts {
public:
    KitTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString promptSave();  // the prompt's default confirm label
    static QString retryAction();  // the retry button of the error view
    static QString kitLoadFailed();  // a list whose page could not be loaded
    static QString noMoreResults();  // the end of a paged list
    static QString kitActive();  // StatusChip.active: on
    static QString kitInactive();  // StatusChip.active: off
    static QString fullMenu();  // the hub's full-menu button and menu tooltip
    static QString mostUsed();  // the hub's shortcut section
    static QString appSettings();  // the app settings entry
    static QString menuTooltip();  // the drawer button of a back-office page
    static QString backTooltip();  // the back button of a page opened over another
    static QString logoutQuestion();  // asked before signing out
    static QString logoutConfirm();  // its confirm label
    static QString settingsSection();  // the drawer's settings label
    static QString notFoundBody();  // a back-office page whose address names no record
    static QString pdfTooltip();  // the PDF button
    static QString pdfFailed();  // any PDF failure that carries no message
    static QString imageViewerClose();  // the image viewer's close button
    static QString scanTitle();  // the scanner page
    static QString scanFlash();
    static QString scanSwitchCamera();
    static QString cameraDenied();
    static QString cameraFailed();
    static QString noCamera();  // no camera on this computer
    static QString accountSearchHint();
    static QString accountsLoadFailed();
    static QString noMatchingAccounts();
    static QString pickItemTitle();  // the item sheet's default title
    static QString itemSearchHint();
    static QString partySearchHint();
    static QString itemsLoadFailed();
    static QString suppliersLoadFailed();
    static QString customersLoadFailed();
    static QString noMatchingItems();
    static QString noSuppliers();
    static QString kitNoCustomers();
    static QString partyPickerHint();  // the party sheet of the accounting forms
    static QString noResults();
    static QString scanBarcodeTooltip();  // the item sheet's scan button
    static QString pickSupplierTitle();
    static QString newSupplier();
    static QString pickCustomerTitle();
    static QString kitNewCustomer();
    static QString customerLabel();
    static QString supplierLabel();
    static QString saving();  // the save button while busy
    // The kinds of stock movement and the states of back-office documents.
    static QString moveSale();
    static QString moveSaleReturn();
    static QString movePurchase();
    static QString movePurchaseReturn();
    static QString moveTransferIn();
    static QString moveTransferOut();
    static QString moveAdjustment();
    static QString moveCount();
    static QString moveOpening();
    static QString docDraft();
    static QString docPosted();
    static QString docCancelled();
    static QString docClosed();
    static QString dateOk();  // the date picker's confirm
    static QString dash();  // a value that is not there
};

}  // namespace kelu
