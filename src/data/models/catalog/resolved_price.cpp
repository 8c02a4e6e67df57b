/*
 * Maps a resolved price to and from JSON, the amount together with its currency.
 */
#include "data/models/catalog/resolved_price.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_RESOLVED_PRICE_FIELDS(F) \
    F(price,    "price")     \
    F(currency, "currency")

KELU_REST_JSON(ResolvedPrice, KELU_REST_RESOLVED_PRICE_FIELDS)

}  // namespace rest

}  // namespace kelu
