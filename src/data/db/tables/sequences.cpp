#include "data/db/tables/sequences.h"

KELU_DB_TABLE_DEFINITIONS(Sequences, Sequence)
