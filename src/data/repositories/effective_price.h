// The price that ProductRepository::priceFor settles on for a product in a price list, for
// quantity 1 and no particular sales unit.
#pragma once

namespace kelu {

struct EffectivePrice {
    double price = 0;

    friend bool operator==(const EffectivePrice &, const EffectivePrice &) = default;
};

}  // namespace kelu
