/*
 * One macro call per table supplies the definitions behind the three station tables.
 */
#include "data/db/tables/restaurant/station_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstStations, RstStation)
KELU_DB_TABLE_DEFINITIONS(RstProductStations, RstProductStation)
KELU_DB_TABLE_DEFINITIONS(RstGroupStations, RstGroupStation)

}  // namespace kelu
