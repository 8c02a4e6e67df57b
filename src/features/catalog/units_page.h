// The back office's units of measure ("/erp/units") on the lookup screen: code and name with
// the code as the subtitle, the decimal places of a quantity (2 unless given), and with the
// catalog update right the add, edit and delete and the title row's "restore defaults", which
// asks the server to make its default units again.
#pragma once

#include "data/models/catalog/unit.h"
#include "presentation/kit/lookup_page.h"

#include <memory>

namespace kelu {

class CatalogApi;

namespace features::catalog {

LookupRow unitRow(const rest::Unit &unit);
// The unit's body from the form's values: the code in upper case, the decimal places of the
// form or 2 when it holds no whole number.
struct UnitBody {
    QString code;
    QString name;
    std::int64_t decimalPlaces = 2;
};
UnitBody unitBody(const Json &values);
LookupScreenDecl unitsScreen(std::shared_ptr<CatalogApi> api);

}  // namespace features::catalog

}  // namespace kelu
