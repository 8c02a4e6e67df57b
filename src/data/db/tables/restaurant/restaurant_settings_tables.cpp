/*
 * Generates the out-of-line code for settings and unavailable products.
 */
#include "data/db/tables/restaurant/restaurant_settings_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstSettings, RstSetting)
KELU_DB_TABLE_DEFINITIONS(RstUnavailableProducts, RstUnavailableProduct)

}  // namespace kelu
