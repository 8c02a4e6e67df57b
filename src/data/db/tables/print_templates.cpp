#include "data/db/tables/print_templates.h"

KELU_DB_TABLE_DEFINITIONS(PrintTemplates, PrintTemplate)
