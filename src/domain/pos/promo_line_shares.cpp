/*
 * Groups the cart lines by product, then splits each product's promotion discount over its lines
 * and writes the shares back at the lines' cart positions.
 */
#include "domain/pos/promo_line_shares.h"

#include <map>
#include <string>

namespace kelu {

namespace {

struct ProductLines {
    double gross = 0;
    std::vector<std::size_t> indices;
};

}  // namespace

std::vector<double> promoLineShares(const std::vector<CartLine> &lines, const PromoOutcome &promo) {
    std::vector<double> shares(lines.size(), 0.0);
    std::map<std::string, ProductLines> byProduct;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ProductLines &product = byProduct[lines[i].productId];
        product.gross += lines[i].qty * lines[i].price;
        product.indices.push_back(i);
    }
    for (const auto &[productId, product] : byProduct) {
        const double discount = promo.discountFor(productId);
        if (discount == 0) continue;
        double given = 0;
        // Stops before the last index, which takes the remainder below. The list is never empty,
        // since an entry is created together with its first index.
        for (std::size_t k = 0; k + 1 < product.indices.size(); ++k) {
            const CartLine &line = lines[product.indices[k]];
            // A discount of 9 on lines grossing 10 and 20 gives 9 * 10 / 30 = 3, leaving 6 for the
            // last. Without a positive gross, the last line takes it all.
            const double share = product.gross > 0 ? discount * (line.qty * line.price) / product.gross : 0.0;
            shares[product.indices[k]] = share;
            given += share;
        }
        shares[product.indices.back()] = discount - given;
    }
    return shares;
}

}  // namespace kelu
