/*
 * Supplies the definitions for the event, outbox, command log and counter tables declared in the
 * matching header.
 */
#include "data/db/tables/restaurant/hub_log_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstEvents, RstEvent)
KELU_DB_TABLE_DEFINITIONS(RstOutbox, RstOutboxEntry)
KELU_DB_TABLE_DEFINITIONS(RstCommandLog, RstCommandLogEntry)
KELU_DB_TABLE_DEFINITIONS(RstCounters, RstCounter)

}  // namespace kelu
