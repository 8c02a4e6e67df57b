/*
 * Supplies the definitions for the Promotions table declared in the matching header.
 */
#include "data/db/tables/promotions.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(Promotions, Promotion)

}  // namespace kelu
