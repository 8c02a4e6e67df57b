#include "data/db/tables/promotions.h"

KELU_DB_TABLE_DEFINITIONS(Promotions, Promotion)
