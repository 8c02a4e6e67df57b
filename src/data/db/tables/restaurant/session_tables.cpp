/*
 * Generates the out-of-line code for sessions, table links and table groups.
 */
#include "data/db/tables/restaurant/session_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstSessions, RstSession)
KELU_DB_TABLE_DEFINITIONS(RstSessionTables, RstSessionTable)
KELU_DB_TABLE_DEFINITIONS(RstTableGroups, RstTableGroup)

}  // namespace kelu
