// The answer to a barcode lookup: the item the barcode belongs to.
#pragma once

#include "data/models/catalog/item.h"

namespace kelu {

namespace rest {

struct ItemLookupHit {
    // An item with every default when the reply's "item" is no object.
    Item item;

    static ItemLookupHit fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ItemLookupHit &) const = default;
};

}  // namespace rest

}  // namespace kelu
