/*
 * Generates the out-of-line code for orders, their items and chosen options.
 */
#include "data/db/tables/restaurant/order_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstOrders, RstOrder)
KELU_DB_TABLE_DEFINITIONS(RstOrderItems, RstOrderItem)
KELU_DB_TABLE_DEFINITIONS(RstOrderItemOptions, RstOrderItemOption)

}  // namespace kelu
