// What the promotions take off a cart: per product and for the invoice.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kelu {

struct AppliedPromotion {
    std::string name;  // the promotion's name
    double amount = 0; // the part of its discount that fell on the product

    friend bool operator==(const AppliedPromotion &, const AppliedPromotion &) = default;
};

struct PromoOutcome {
    double itemsDiscount = 0;    // all item and bundle discounts
    double invoiceDiscount = 0;  // all invoice discounts
    std::map<std::string, double> lines;                          // product id -> its discount
    std::map<std::string, std::vector<AppliedPromotion>> applied; // product id -> in order applied

    static PromoOutcome empty() { return {}; }
    // The discount of one product, 0 when no promotion touched it.
    double discountFor(const std::string &productId) const {
        auto it = lines.find(productId);
        return it == lines.end() ? 0.0 : it->second;
    }
};

}  // namespace kelu
