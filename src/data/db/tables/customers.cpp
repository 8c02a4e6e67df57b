/*
 * Instantiates the customers table's shared base code and defines its instance().
 */
#include "data/db/tables/customers.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(Customers, Customer)

}  // namespace kelu
