/*
 * Lists the redirects: with an empty screen, the third field is the target path.
 */
#include "presentation/erp/shell_back_office_rows.h"

namespace kelu {

namespace {

const ErpRouteRow kShellRouteRows[] = {
    {"/erp", "", "/erp/dashboard"},
    {"/erp/price-types", "", "/erp/price-lists"},
};

}  // namespace

std::span<const ErpRouteRow> shellRouteRows() { return kShellRouteRows; }

}  // namespace kelu
