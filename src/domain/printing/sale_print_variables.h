// The print variables of one sale or return invoice of the local database: the tree of values
// that templates reach by dot paths (store.name, doc.number, items, grand_total ...).
#pragma once

#include "domain/printing/print_value.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

// The columns of the invoice row that a receipt reads, created_at already in local time.
struct SalePrintDocument {
    std::optional<std::string> systemNumber;
    std::string manualNumber;
    std::string docType;  // "return" for a return invoice
    std::optional<std::string> customerName;
    std::optional<std::string> customerMobile;
    double discountV = 0;
    double subtotal = 0;
    std::optional<double> taxAmount;
    double grandTotal = 0;
    std::optional<double> paidAmount;
    double paidCard = 0;
    std::string itemsJson = "[]";
    std::string promoJson = "{}";
    std::string paymentsJson = "[]";
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
    int decimals = 2;  // the currency's: every amount of the receipt is written with them
};

// What a receipt shows of the cached store configuration.
struct SalePrintStore {
    std::string companyName;
    std::string vatNumber;
    std::string taxRateText;  // "" when the configuration has no rate
    bool taxInclusive = false;
    std::string logoUrl;
    std::string receiptFooter;
};

// The product ids of the object entries of items_json, in order, each once; none when the text
// is not a JSON list.
std::vector<std::string> salePrintProductIds(const std::string &itemsJson);

// The tree of values, top-level keys in the receipt's order. `productNames` maps a product id to
// its name in the print language (a product not in it prints its id); `lang` is the normalised
// print language. Never throws: an undecodable JSON column gives empty parts, and an unreadable
// number inside one (a quantity, a price, a discount or a promotion value) reads as 0 without
// dropping any line. A discount stored for a product with several lines is split across those
// lines in proportion to their amounts, so the line totals add up to the subtotal; the product's
// promotions are listed on its first line.
PrintJson salePrintVariables(const SalePrintDocument &document,
                             const std::optional<SalePrintStore> &store,
                             const std::string &cashierName,
                             const std::map<std::string, std::string> &productNames,
                             const std::string &lang);

// The same tree with an empty "items" list in the place of the lines: a long receipt's lines are
// made one at a time where they are drawn (SalePrintLines, whose discountTotal is `lineDiscounts`).
PrintJson salePrintVariablesWithoutLines(const SalePrintDocument &document, double lineDiscounts,
                                         const std::optional<SalePrintStore> &store,
                                         const std::string &cashierName,
                                         const std::string &lang);

// The label of a payment method in the print language ("cash" -> "Cash" in English); a method
// outside the table is its own label.
std::string paymentMethodName(const std::string &method, const std::string &lang);

}  // namespace kelu
