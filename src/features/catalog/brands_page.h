// The back office's manufacturers ("/erp/brands"): the tenant's brands as one whole list, a
// stopped brand with its grey chip, and, with the catalog update right, the add form (name,
// active). A declaration on the page kit: the lock, the loading, error and empty states and the
// reload after a save are the kit's.
#pragma once

#include "data/models/catalog/brand.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <memory>

namespace kelu {

class CatalogApi;

namespace features::catalog {

// What a brand's row shows by role.
QVariant brandRow(const rest::Brand &brand, int role);
// The list of brands.
ListPageDecl brandsPage(std::shared_ptr<CatalogApi> api);
// The form that adds a brand.
FormPageDecl brandForm(std::shared_ptr<CatalogApi> api);

}  // namespace features::catalog

}  // namespace kelu
