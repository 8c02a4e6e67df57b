// A POS bootstrap reply of any size, made up for the catalog download's tests, the benchmark and
// the demo tenant: products with barcodes, units and price-list prices, groups, customers, price
// lists, quick products, promotions and print templates.
#pragma once

#include "base/json/json_utils.h"

#include <string>

namespace kelu {

struct GeneratedCatalog {
    int products = 50;
    int groups = 5;
    int customers = 10;
    int priceLists = 3;  // the first is the primary one
    int quickProducts = 6;
    int promotions = 3;
    int printTemplates = 2;
    std::string version = "100";
    // Added to every price (a later version of the same catalog).
    double priceShift = 0;

    // The reply's data object.
    Json reply() const;
    // The whole envelope {"success": true, "data": reply()} as JSON text, made one item at a
    // time (no tree of all the items), for big catalogs.
    std::string envelopeText() const;
    // One item as the server sends it (n from 1).
    Json item(int n) const;

private:
    Json replyWith(bool withItems) const;
};

}  // namespace kelu
