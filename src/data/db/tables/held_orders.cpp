#include "data/db/tables/held_orders.h"

KELU_DB_TABLE_DEFINITIONS(HeldOrders, HeldOrder)
