/*
 * Supplies the definitions for the kitchen ticket and print job tables declared in the matching
 * header.
 */
#include "data/db/tables/restaurant/kitchen_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstKitchenTickets, RstKitchenTicket)
KELU_DB_TABLE_DEFINITIONS(RstKitchenTicketItems, RstKitchenTicketItem)
KELU_DB_TABLE_DEFINITIONS(RstPrintJobs, RstPrintJob)

}  // namespace kelu
