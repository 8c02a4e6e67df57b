// The sold lines of one invoice as its printout shows them, kept compact and each made into its
// row of values (name, qty, price, total ...) only when it is asked for.
#pragma once

#include "domain/printing/print_item_rows.h"
#include "domain/printing/sale_print_variables.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

class SalePrintLines {
public:
    // The object entries of the document's items_json (none when it is not a JSON list), each
    // with its own discount ("discount_v") and its product's share of the promotions' discount
    // of promo_json, and their promotions looked up there. The list is read
    // entry by entry: it is never decoded whole.
    explicit SalePrintLines(const SalePrintDocument &document);

    // The lines' discounts summed: the cashier's own and the promotions' shares.
    double discountTotal() const;
    // The lines' product ids, in order, each once.
    std::vector<std::string> productIds() const;
    // Names the lines' products as salePrintVariables does with `productNames`; a product not in
    // it prints its id.
    void nameProducts(const std::map<std::string, std::string> &productNames);

    std::size_t size() const { return _lines.size(); }
    // The values of line `index` (< size()), the "items" entry salePrintVariables gives for it.
    PrintJson at(std::size_t index) const;
    // Every line's values, in order.
    PrintJson list() const;

    struct Line {
        std::string productId;
        double qty = 0;
        double price = 0;
        double gross = 0;
        double discount = 0;
        bool firstOfProduct = true;
    };

private:
    // Keeps promo_json's promotions; gives its stored line discounts.
    PrintJson readPromotions(const std::string &promoJson);
    void readItems(const std::string &itemsJson, const PrintJson &discounts);

    // Grown a block at a time: a long list never needs a second copy of itself while it grows.
    std::deque<Line> _lines;
    PrintJson _promotions;  // promo_json's "line_promos"
    std::map<std::string, std::string> _names;
    int _decimals = 2;  // of the currency's amounts
};

// The rows an items table prints for these lines once the server's values are applied as
// mergePrintVariables applies them to a variables tree whose "items" are the lines: none
// (null) keeps the lines; a list of as many entries merges entry by entry (two objects merge,
// else the server's entry); any other value stands instead of the lines.
PrintItemRows saleItemRows(std::shared_ptr<const SalePrintLines> lines, PrintJson serverItems);

}  // namespace kelu
