/*
 * Instantiates the held orders table's base code and defines its instance().
 */
#include "data/db/tables/held_orders.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(HeldOrders, HeldOrder)

}  // namespace kelu
