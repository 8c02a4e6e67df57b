/*
 * Supplies the definitions for the three floor plan tables declared in the matching header.
 */
#include "data/db/tables/restaurant/floor_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstAreas, RstArea)
KELU_DB_TABLE_DEFINITIONS(RstTables, RstDiningTable)
KELU_DB_TABLE_DEFINITIONS(RstTableSeats, RstTableSeat)

}  // namespace kelu
