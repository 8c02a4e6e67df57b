#include "data/db/tables/sync_meta.h"

KELU_DB_TABLE_DEFINITIONS(SyncMeta, SyncMetaData)
