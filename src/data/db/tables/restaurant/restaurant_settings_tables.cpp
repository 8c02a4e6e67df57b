#include "data/db/tables/restaurant/restaurant_settings_tables.h"

KELU_DB_TABLE_DEFINITIONS(RstSettings, RstSetting)
KELU_DB_TABLE_DEFINITIONS(RstUnavailableProducts, RstUnavailableProduct)
