#include "data/db/tables/customers.h"

KELU_DB_TABLE_DEFINITIONS(Customers, Customer)
