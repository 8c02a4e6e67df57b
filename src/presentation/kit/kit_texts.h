// The screen kit's and the back office's fixed texts. The back office speaks Arabic whatever
// the interface language, so each getter gives the Arabic text.
#pragma once

#include <QString>

namespace kelu {

namespace KitTexts {

QString save();               // the prompt's default confirm label
QString retry();              // the retry button of the error view
QString loadFailed();         // a list whose page could not be loaded
QString noMoreResults();      // the end of a paged list
QString active();             // StatusChip.active: on
QString inactive();           // StatusChip.active: off
QString fullMenu();           // the hub's full-menu button and menu tooltip
QString mostUsed();           // the hub's shortcut section
QString appSettings();        // the app settings entry
QString menuTooltip();        // the drawer button of a back-office page
QString logoutQuestion();     // asked before signing out
QString logoutConfirm();      // its confirm label
QString settingsSection();    // the drawer's settings label
QString notFoundBody();       // a back-office page whose address names no record
QString pdfTooltip();         // the PDF button
QString pdfFailed();          // any PDF failure that carries no message
QString imageViewerClose();   // the image viewer's close button
QString scanTitle();          // the scanner page
QString scanFlash();
QString scanSwitchCamera();
QString cameraDenied();
QString cameraFailed();
QString noCamera();           // no camera on this computer
QString accountSearchHint();
QString accountsLoadFailed();
QString noMatchingAccounts();
QString pickItemTitle();      // the item sheet's default title
QString itemSearchHint();
QString partySearchHint();
QString itemsLoadFailed();
QString suppliersLoadFailed();
QString customersLoadFailed();
QString noMatchingItems();
QString noSuppliers();
QString noCustomers();
QString scanBarcodeTooltip(); // the item sheet's scan button
QString pickSupplierTitle();
QString newSupplier();
QString pickCustomerTitle();
QString newCustomer();
QString customerLabel();
QString supplierLabel();
QString saving();             // the save button while busy

}  // namespace KitTexts

}  // namespace kelu
