// AppStrings: the text table of the core and point-of-sale screens. Every text is a key with one
// text in Arabic, one in English and one in Hebrew; each getter gives the text of the current
// language. Until use() first runs the current language is Arabic. A screen reads its texts when
// it builds, so a switch shows at its next build. Texts are single lines of plain text; a text
// with a placeholder ("{n}", "{a}", "{d}", "{e}") is shown after the screen replaces it.
#pragma once

#include "core/i18n/app_language.h"

#include <QString>

class AppStrings {
public:
    AppStrings() = delete;

    // Makes the table of that language current. Only LocaleController calls it.
    static void use(AppLanguage language);
    static AppLanguage current();

    // The keys of the table in their order, and the text of one key in any language.
    static int keyCount();
    static QString keyAt(int index);
    static QString textAt(AppLanguage language, int index);

    // The vendor's web site, named by suVisitSite, suOpenFailed and updOpenFailed.
    static QString vendorSite();

    // Formatted texts; the arguments are inserted unchanged.
    static QString invoiceSavedNumber(const QString &number);
    static QString unknownBarcode(const QString &code);
    static QString updBody(const QString &newest, const QString &installed);

    // ---- Shell, home and updates
    static QString appName();
    static QString welcome();
    static QString servicesTitle();
    static QString servicesSubtitle();
    static QString servicePos();
    static QString serviceRestaurant();
    static QString settings();
    static QString noServices();
    static QString posPreparing();
    static QString restaurantPreparing();
    static QString restaurantNoPermission();
    static QString retry();
    static QString backToHub();
    static QString confirm();
    static QString cancel();
    static QString updTitle();
    static QString updRequired();
    static QString updOpenFailed();
    static QString yes();
    static QString no();

    // ---- Sign-in: the form, the session dialogs and the account chip
    static QString loginTitle();
    static QString usernameLabel();
    static QString passwordLabel();
    static QString rememberMe();
    static QString loginAction();
    static QString fpLink();
    static QString usernameRequired();
    static QString passwordRequired();
    static QString sessionExpiredBody();
    static QString sessionConflictTitle();
    static QString sessionConflictBody();
    static QString accountChip();
    static QString changeAccount();

    // ---- Introduction beside the sign-in and account setup forms
    static QString landingBadge();
    static QString heroTitle1();
    static QString heroTitle2();
    static QString heroSubtitle();
    static QString heroCheck1();
    static QString heroCheck2();
    static QString heroCheck3();
    static QString feature1Title();
    static QString feature1Body();
    static QString feature2Title();
    static QString feature2Body();
    static QString feature3Title();
    static QString feature3Body();
    static QString switchToDark();
    static QString switchToLight();

    // ---- Account setup (the two validator texts are read by the account-ID check)
    static QString accountSetupTitle();
    static QString accountSetupSubtitle();
    static QString accountIdLabel();
    static QString accountDomainHint();
    static QString accountSetupFooter();
    static QString startNow();
    static QString suNoAccount();
    static QString subdomainRequired();
    static QString subdomainInvalid();
    static QString suVisitSite();
    static QString suOpenFailed();
    static QString suAfterWeb();

    // ---- Password reset (suEmail is also the e-mail field of the sign-up form)
    static QString fpTitle();
    static QString fpOwner();
    static QString fpOther();
    static QString suEmail();
    static QString fpSend();
    static QString fpSent();

    // ---- Sign-up
    static QString suStepDetails();
    static QString suStepVerify();
    static QString suStoreName();
    static QString suSubdomain();
    static QString suSubdomainHint();
    static QString suSubdomainFree();
    static QString suSubdomainTaken();
    static QString suYourName();
    static QString suPhone();
    static QString suPassword();
    static QString suCountry();
    static QString suCurrency();
    static QString suTerms();
    static QString suCreate();
    static QString suRequired();
    static QString suEmailInvalid();
    static QString suPasswordShort();
    static QString suAcceptTerms();
    static QString suCodeSent();
    static QString suCode();
    static QString suVerify();
    static QString suResend();
    static QString suResent();
    static QString suSpam();
    static QString suProvisioning();
    static QString suProvisioningHint();
    static QString suReady();
    static QString suReadyHint();
    static QString suGoLogin();
    static QString suFailed();

    // ---- Account deletion and sign-out ({n}: retention days, {a}: account ID, {d}: deletion date)
    static QString logout();
    static QString delAccount();
    static QString delTitle();
    static QString delWarn();
    static QString delPassword();
    static QString delConfirmLabel();
    static QString delConfirmBtn();
    static QString delOwnerOnly();
    static QString delDone();
    static QString back();

    // ---- Connection errors of the REST client
    static QString networkErrorSetup();
    static QString accountUnavailable();
    static QString connectionInsecure();
    static QString serverBusy();
    static QString genericError();

    // ---- Device settings
    static QString readOnlyHint();
    static QString sectionStore();
    static QString sectionPrinter();
    static QString sectionSync();
    static QString sectionAppearance();
    static QString sectionSession();
    static QString storeName();
    static QString vatNumber();
    static QString vatRate();
    static QString currency();
    static QString appearance();
    static QString themeLight();
    static QString themeDark();
    static QString language();
    static QString scanSound();
    static QString openDrawer();
    static QString currentCashier();
    static QString deviceId();
    static QString settingsUpdateFailed();
    static QString catalogSyncing();
    static QString syncCatalogFailed();

    // ---- Printer settings and printing
    static QString printerStatus();
    static QString printerConnected();
    static QString printerDisconnected();
    static QString choosePrinter();
    static QString testPrint();
    static QString testPrintSuccess();
    static QString paperSize();
    static QString printMargins();
    static QString printMarginsHint();
    static QString marginRight();
    static QString marginLeft();
    static QString contentScale();
    static QString contentScaleHint();
    static QString printDarkness();
    static QString printDarknessHint();
    static QString darknessLight();
    static QString darknessNormal();
    static QString darknessDark();
    static QString devOptions();
    static QString printPreviewToggle();
    static QString printPreviewTitle();
    static QString printAction();
    static QString noPairedDevices();
    static QString noUsbDevices();
    static QString printerBluetooth();
    static QString printerUsb();
    static QString printerNetwork();
    static QString printerSystem();
    static QString ipAddress();
    static QString port();
    static QString savePrinter();
    static QString printLanguage();
    static QString choosePrintLanguage();
    static QString printInvoice();
    static QString printing();
    static QString printFailed();
    static QString autoPrint();

    // ---- Sync and documents not yet uploaded
    static QString autoSync();
    static QString syncNow();
    static QString lastSync();
    static QString neverSynced();
    static QString pendingInvoices();
    static QString storedPromotions();
    static QString storedTemplates();
    static QString syncFailed();
    static QString syncHint();
    static QString unsyncedDocsTitle();
    static QString unsyncedNone();
    static QString unsyncedWaiting();
    static QString unsyncedFailed();
    static QString unsyncedHint();
    static QString docInvoice();
    static QString docReturn();
    static QString docReceipt();

    // ---- Sale screen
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
    static QString saveReturn();
    static QString returnSaved();

    // ---- Customer at the till ({n} in posAddAsCustomer: the trimmed search text)
    static QString posCashCustomer();
    static QString posPickCustomer();
    static QString posSearchCustomer();
    static QString posNoCustomers();
    static QString posNewCustomer();
    static QString posAddAsCustomer();
    static QString posRemoveCustomer();
    static QString posCustomerName();
    static QString posCustomerMobile();
    static QString posSaveAndSelect();
    static QString posCustomerNeedsOnline();
    static QString posCustomerForbidden();
    static QString posBalance();
    static QString posCreditLimit();

    // ---- Product definition at the till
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

    // ---- Payment ({n} in posPartialHint: the customer's name)
    static QString confirmPayment();
    static QString amountDue();
    static QString piecesLabel();
    static QString amountPaid();
    static QString changeLabel();
    static QString payCash();
    static QString payCard();
    static QString payWallet();
    static QString payOther();
    static QString cardAmountLabel();
    static QString cashDueLabel();
    static QString discountExceedsLimit();
    static QString customerNameOptional();
    static QString customerMobileOptional();
    static QString notesOptional();
    static QString printReceipt();
    static QString posCollected();
    static QString posCollectedHint();
    static QString posCreditNotAllowed();
    static QString posSavePaid();
    static QString posSavePartial();
    static QString posSaveCredit();
    static QString posCreditWarn();
    static QString posCreditBlock();
    static QString posPartialTitle();
    static QString posPartialTotal();
    static QString posPartialPaid();
    static QString posPartialRemaining();
    static QString posPartialHint();
    static QString posPartialConfirm();
    static QString saleSaveFailed();
    static QString reprint();
    static QString newSale();
    static QString awaitingSync();

    // ---- Standalone receipts
    static QString receipt();
    static QString newReceipt();
    static QString advanceHint();
    static QString saveReceipt();
    static QString receiptSaved();

    // ---- Shifts and the shift's documents
    static QString currentShift();
    static QString shiftOpenStatus();
    static QString shiftClosedStatus();
    static QString noOpenShift();
    static QString shiftDetails();
    static QString openShiftAction();
    static QString openingFloatLabel();
    static QString closeShiftAction();
    static QString countedCashLabel();
    static QString expectedCashLabel();
    static QString overShortLabel();
    static QString shortageLabel();
    static QString surplusLabel();
    static QString matchedLabel();
    static QString reconciliationTitle();
    static QString cashReceiptsLabel();
    static QString cardReceiptsLabel();
    static QString cardNotInDrawer();
    static QString returnsTotalLabel();
    static QString shiftClosedMsg();
    static QString shiftCloseFailed();
    static QString printShiftSummary();
    static QString printShiftSummaryAsk();
    static QString shiftSummaryPrinted();
    static QString tabReceipts();
    static QString invoiceWord();
    static QString receiptWord();
    static QString tipWord();
    static QString tableWord();
    static QString takeawayWord();
    static QString deliveryWord();
    static QString statusPending();
    static QString statusSent();
    static QString statusError();
    static QString statusCancelled();
    static QString cancelInvoice();
    static QString cancelInvoiceConfirm();
    static QString invoiceCancelled();
    static QString invoiceNotLocal();
};
