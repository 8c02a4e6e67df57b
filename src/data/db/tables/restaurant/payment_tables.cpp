/*
 * Generates the out-of-line code for payments and their allocations.
 */
#include "data/db/tables/restaurant/payment_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstPayments, RstPayment)
KELU_DB_TABLE_DEFINITIONS(RstPaymentAllocations, RstPaymentAllocation)

}  // namespace kelu
