// The back office's manufacturers ("/erp/brands") on the lookup screen: the tenant's brands as
// one whole list, a stopped brand with its grey chip, and, with the catalog update right, the
// add and edit form (name, active) and the delete with its confirmation.
#pragma once

#include "data/models/catalog/brand.h"
#include "presentation/kit/lookup_page.h"

#include <memory>

namespace kelu {

class CatalogApi;

namespace features::catalog {

// A brand as a row of the lookup screen.
LookupRow brandRow(const rest::Brand &brand);
// The brands screen.
LookupScreenDecl brandsScreen(std::shared_ptr<CatalogApi> api);

}  // namespace features::catalog

}  // namespace kelu
