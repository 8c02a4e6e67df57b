// SalesDocTexts: the texts of the back office's sales documents that the sales folder alone
// says: the invoice and return form's own parts, the document and receipt details, the three
// lists and the sales reports (the form's common words are TradeDocTexts). Each getter gives the
// text of the current language (TextTable::current); "{name}" marks what the caller puts in.
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// A stateless set of static getters, declared here by hand, while a macro in the .cpp writes their
// bodies from its list of rows. The declarations follow the order of those rows; the compiler does
// not need that, but it makes a missing one easy to find. A getter returns its QString by value,
// so a text already shown stays as it is when the language changes, and the caller has to ask
// again.
class SalesDocTexts {
public:
    // The class serves as a scope: SalesDocTexts t; does not compile, and a getter is called as
    // SalesDocTexts::qty().
    SalesDocTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString salesDocInvoiceWord();
    static QString returnWord();
    static QString dataLoadFailed();
    static QString originTitle();
    static QString originNote();
    static QString salesDocCustomer();
    static QString cashCustomerName();
    static QString salesDocPriceList();
    static QString salesmanOptional();
    static QString paymentTerms();
    // Agrees with salesHeadBody, which leaves payment_terms_days out of the request when the field
    // is empty.
    static QString paymentTermsHelp();
    static QString returnSection();
    static QString returnReason();
    // States the same rule as reasonRequired, one as help and one as a complaint, so a change of
    // the rule touches both.
    static QString reasonRequiredHelp();
    static QString optional();
    static QString restock();
    static QString restockHelp();
    static QString refundMethod();
    static QString refundCredit();
    static QString refundCash();
    // The right is spelled out as sales.returns.cash_refund in all three languages; renaming it
    // means editing the row too.
    static QString cashRefundNote();
    static QString qty();
    static QString unitPrice();
    static QString automatic();
    static QString salesDocLineDiscount();
    static QString addOneItem();
    static QString reasonRequired();
    // This and the next two match the faults qty, price and discount of lineFault; a new LineFault
    // value would want its own text. {n} stands for the item.
    static QString badQty();
    static QString badPrice();
    static QString badDiscount();
    static QString invoiceLabel();
    static QString returnLabel();
    static QString noViewDocs();
    static QString salesDocEdit();
    static QString createReturn();
    static QString createReturnFromInvoice();
    static QString salesDocCancel();
    static QString post();
    static QString docLoadFailed();
    static QString docNotFound();
    static QString docData();
    static QString number();
    // Same English and Hebrew as salesDocCustomer but another Arabic word, so merging the two
    // would change the Arabic screens.
    static QString customerRow();
    static QString salesDocSalesman();
    static QString channel();
    static QString salesDocCurrency();
    static QString deviceNumber();
    static QString salesDocDue();
    static QString cancelReason();
    static QString items();
    static QString salesDocNoItems();
    static QString totalSection();
    static QString subtotal();
    static QString tax();
    static QString rounding();
    static QString grandTotal();
    static QString settled();
    static QString salesDocRemaining();
    static QString profit();
    // A label around an amount, not to be confused with the free function lineDiscountText in
    // features::sales, which formats the number itself.
    static QString lineDiscountText();
    static QString lineOffer();
    // The percent sign is part of the text, so {r} takes the bare rate: 5 gives "Tax 5%".
    static QString lineTax();
    static QString lineCost();
    static QString paid();
    static QString partlyPaid();
    static QString unpaid();
    static QString channelPos();
    static QString channelAdmin();
    static QString channelStore();
    static QString channelApi();
    static QString postDocTitle();
    static QString postDocMessage();
    static QString postDocFailed();
    static QString cancelDocTitle();
    static QString salesDocDocCancelled();
    static QString cancelDocFailed();
    static QString invoicesTitle();
    static QString salesDocReturnsTitle();
    static QString receiptsTitle();
    static QString newInvoice();
    static QString newReturn();
    static QString salesDocNoInvoices();
    static QString noReturns();
    static QString noVouchers();
    static QString noViewVouchers();
    static QString receiptTitle();
    static QString voucherData();
    static QString party();
    static QString purpose();
    static QString reference();
    static QString paymentLines();
    static QString noPaymentLines();
    // The # is part of the text, here and in cheque, so {id} takes the bare number: 4 gives
    // "Cashbox #4".
    static QString salesDocCashbox();
    static QString cheque();
    static QString fee();
    static QString amountSection();
    static QString voucherTotal();
    static QString allocated();
    static QString unallocated();
    static QString allocationSection();
    static QString purposeSettlement();
    static QString salesDocPurposeAdvance();
    static QString salesDocPurposeExpense();
    static QString salesDocPurposeRefund();
    static QString salesDocPurposeCommission();
    static QString salesDocPurposeOther();
    static QString targetSalesInvoice();
    static QString targetSalesReturn();
    static QString targetPurchaseInvoice();
    static QString targetPurchaseReturn();
    static QString voucherLoadFailed();
    static QString voucherNotFound();
    static QString postVoucherTitle();
    // Tells the user that open invoices are settled oldest first; the text only describes that
    // order and has to be changed along with it.
    static QString postVoucherMessage();
    static QString voucherPosted();
    static QString cancelVoucherTitle();
    static QString cancelReasonRequired();
    static QString voucherCancelled();
    static QString actionFailed();
    static QString noReportsRight();
    static QString salesByPeriod();
    static QString salesByItem();
    static QString salesByCashier();
    static QString salesDocAllSalesmen();
    static QString itemNameFilter();
    static QString noSalesInPeriod();
    static QString noItemMovement();
    static QString noDataInPeriod();
    static QString reportLoadFailed();
    static QString reportTotals();
    static QString reportRows();
    static QString noSearchResults();
    static QString leftToSettle();
};

}  // namespace kelu
