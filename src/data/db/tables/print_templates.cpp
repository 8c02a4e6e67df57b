/*
 * Instantiates the print templates table's base code and defines its instance().
 */
#include "data/db/tables/print_templates.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(PrintTemplates, PrintTemplate)

}  // namespace kelu
