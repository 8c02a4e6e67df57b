// One cart line as the promotion engine sees it.
#pragma once

#include <string>

namespace kelu {

struct PromoLine {
    std::string productId;
    double qty = 0;
    double price = 0;  // unit price
};

}  // namespace kelu
