/*
 * Instantiates the price types table's base code and defines its instance().
 */
#include "data/db/tables/price_types.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(PriceTypes, PriceType)

}  // namespace kelu
