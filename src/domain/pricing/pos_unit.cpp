/*
 * Turns a product's stored units text into PosUnit values, leaving it to
 * pricing_readers::forEachRecord to skip whatever is not an object with an integer id.
 */
#include "domain/pricing/pos_unit.h"

#include "domain/pricing/pricing_readers.h"

namespace kelu {

std::vector<PosUnit> PosUnit::decode(std::optional<std::string_view> text) {
    std::vector<PosUnit> out;
    pricing_readers::forEachRecord(text, [&out](const Json &element, std::int64_t id) {
        PosUnit unit;
        unit.id = id;
        const Json &name = jsonField(element, "name");
        const Json &code = jsonField(element, "code");
        // Only a null name falls back to the code; an empty name does not.
        unit.name = !name.is_null() ? asString(name) : (!code.is_null() ? asString(code) : std::string());
        unit.factor = pricing_readers::num(jsonField(element, "factor"), 1);
        const Json &isDefault = jsonField(element, "is_default_sales");
        // The flag may be stored as true or as the number 1; a text "1" leaves the unit
        // non-default.
        unit.isDefaultSales = (isDefault.is_boolean() && isDefault.get<bool>()) ||
                              (isDefault.is_number() && isDefault.get<double>() == 1);
        const Json &barcodes = jsonField(element, "barcodes");
        if (barcodes.is_array()) {
            for (const Json &b : barcodes) unit.barcodes.push_back(asString(b));
        }
        out.push_back(std::move(unit));
    });
    return out;
}

}  // namespace kelu
