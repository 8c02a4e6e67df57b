#include "data/db/tables/restaurant/kitchen_tables.h"

KELU_DB_TABLE_DEFINITIONS(RstKitchenTickets, RstKitchenTicket)
KELU_DB_TABLE_DEFINITIONS(RstKitchenTicketItems, RstKitchenTicketItem)
KELU_DB_TABLE_DEFINITIONS(RstPrintJobs, RstPrintJob)
