// The back office's variant attributes ("/erp/variant-attributes") on the lookup screen: each
// attribute with its values (the row joins them with the Arabic comma; the form holds one per
// line), and with the catalog update right the add, edit and delete.
#pragma once

#include "data/models/catalog/variant_attribute.h"
#include "presentation/kit/lookup_page.h"

#include <QStringList>

#include <memory>

namespace kelu {

class CatalogApi;

namespace features::catalog {

LookupRow variantAttributeRow(const rest::VariantAttribute &attribute);
// The values typed one per line: each line trimmed, blank lines and repeats dropped, in the
// order typed.
QStringList attributeValuesOf(const QString &lines);
LookupScreenDecl variantAttributesScreen(std::shared_ptr<CatalogApi> api);

}  // namespace features::catalog

}  // namespace kelu
