#include "data/db/tables/price_types.h"

KELU_DB_TABLE_DEFINITIONS(PriceTypes, PriceType)
