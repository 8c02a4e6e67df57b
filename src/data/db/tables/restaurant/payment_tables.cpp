#include "data/db/tables/restaurant/payment_tables.h"

KELU_DB_TABLE_DEFINITIONS(RstPayments, RstPayment)
KELU_DB_TABLE_DEFINITIONS(RstPaymentAllocations, RstPaymentAllocation)
