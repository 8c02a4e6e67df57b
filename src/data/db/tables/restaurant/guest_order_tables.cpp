/*
 * Supplies the definitions for the delivery, reservation and QR request tables declared in the
 * matching header.
 */
#include "data/db/tables/restaurant/guest_order_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstDeliveryOrders, RstDeliveryOrder)
KELU_DB_TABLE_DEFINITIONS(RstReservations, RstReservation)
KELU_DB_TABLE_DEFINITIONS(RstQrRequests, RstQrRequest)
KELU_DB_TABLE_DEFINITIONS(RstQrRequestItems, RstQrRequestItem)

}  // namespace kelu
