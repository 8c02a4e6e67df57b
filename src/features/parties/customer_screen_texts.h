// CustomerScreenTexts: the texts of the back office's customer screens (the list, a customer's detail, the customer form). {n} is a name or a number, {c} a code, {a} an amount.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Gives the customer screens their texts through static getters, with no object to create or pass
// around. The getters are defined from the macro list in the source file, so a declaration here
// and a row there must have the same name. A text with a placeholder comes back unfilled, and the
// caller replaces the placeholder in its own copy. Texts are fetched at each call, so code that
// keeps one has to ask again after the language changes.
class CustomerScreenTexts {
public:
    // With only static members there is nothing an instance could hold; deleting the constructor
    // makes an attempt a compile error.
    CustomerScreenTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString customersTitle();
    static QString noPartiesRight();
    static QString newCustomer();
    static QString searchCustomers();
    static QString filterAll();
    static QString filterActive();
    // Used twice in the list, as the label of a filter and as the chip on a suspended row, so the
    // wording must suit both.
    static QString filterSuspended();
    static QString area();
    static QString group();
    static QString salesman();
    // Here {n} is the title of a dropdown, not a customer: with the English title "Area" it gives
    // "All Area".
    static QString allOf();
    static QString noCustomers();
    static QString codeLine();
    static QString alsoSupplier();
    static QString customerEdit();
    // Both the entry in a row's menu and the confirm button of the question that follows.
    static QString suspend();
    static QString customerActivate();
    static QString suspendTitle();
    // {n} is the customer's name and stands between quotation marks that belong to the text, so
    // the name is put in bare.
    static QString suspendMessage();
    static QString activateTitle();
    static QString activateMessage();
    // Reports a finished change, chosen by the state the server sent back; filterSuspended names
    // the state itself.
    static QString suspended();
    static QString activated();
    static QString customerStatusFailed();
    static QString loadFailed();
    static QString detailTitle();
    static QString currentBalance();
    static QString balanced();
    static QString debit();
    static QString credit();
    // Carries two placeholders, {a} and {n}, and both have to be replaced.
    static QString creditLimitLine();
    static QString policyWarn();
    static QString policyBlock();
    static QString policyAllow();
    static QString overLimit();
    static QString customerData();
    static QString customerName();
    static QString customerCode();
    static QString mobile();
    static QString phone();
    static QString email();
    static QString roles();
    static QString paymentTerm();
    static QString days();
    static QString notes();
    static QString dateAdded();
    static QString roleCustomer();
    static QString roleSupplier();
    static QString roleSalesman();
    static QString roleEmployee();
    static QString actions();
    static QString statement();
    static QString fieldReceipt();
    static QString openInvoices();
    static QString noOpenInvoices();
    static QString due();
    static QString latestInvoices();
    static QString noInvoices();
    static QString draftNumber();
    static QString statusDraft();
    static QString statusPosted();
    static QString customerStatusCancelled();
    static QString statusClosed();
    static QString remaining();
    static QString latestVouchers();
    static QString noReceipts();
    // The form's title when the user lacks the right to it, in place of editAccount or newAccount.
    static QString accountTitle();
    static QString editAccount();
    static QString newAccount();
    static QString noEditRight();
    static QString customerSave();
    // Fits only when the saved customer has a code; without one the form shows customerAdded.
    static QString addedWithCode();
    static QString customerAdded();
    static QString changesSaved();
    static QString customerSaveFailed();
    static QString basicData();
    static QString codeNote();
    static QString customerNameEn();
    static QString kindPerson();
    static QString kindCompany();
    static QString taxNumber();
    static QString idNumber();
    static QString customerStatus();
    static QString roleCustomerNote();
    static QString roleSupplierNote();
    static QString roleSalesmanNote();
    static QString customerEnterName();
    static QString pricing();
    static QString partyGroup();
    static QString priceList();
    static QString noSalesmenNote();
    static QString noPriceListsNote();
    // The same dash in all three languages.
    static QString customerNone();
    static QString contact();
    static QString emailLong();
    static QString finance();
    static QString customerCurrency();
    static QString currencyCheck();
    static QString paymentTermDays();
    // The bounds 0 and 365 are written out in each language, so a change of range means editing
    // three texts.
    static QString paymentTermCheck();
    static QString creditLimit();
    // Empty and 0 are opposites in this field: empty sets no limit, while 0, explained by the next
    // text, gives no credit.
    static QString creditLimitNote();
    static QString creditLimitZeroNote();
    static QString amountCheck();
    static QString creditPolicy();
    static QString allowPolicy();
    static QString warnPolicy();
    static QString blockPolicy();
    static QString salesmanCard();
    static QString activeSalesman();
    static QString commissionBasis();
    static QString ofSales();
    static QString ofCollection();
    static QString commissionRate();
    static QString commissionNote();
    static QString rateCheck();
    static QString contacts();
    static QString addContact();
    static QString noContacts();
    static QString addresses();
    static QString addAddress();
    static QString noAddresses();
    static QString shipping();
    static QString billing();
    static QString newContact();
    static QString editContact();
    static QString position();
    static QString primaryContact();
    static QString newAddress();
    static QString editAddress();
    static QString address();
    static QString city();
    static QString addressType();
    static QString defaultAddress();
    static QString customerRemove();
};

}  // namespace kelu
