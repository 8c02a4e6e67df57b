/*
 * Builds the till's settings from one stored JSON object: decode deals with absent or malformed
 * text, and fromJson gives each field its own fallback, so one bad field leaves the others intact.
 */
#include "domain/pos/pos_settings.h"

#include "domain/pos/pos_config_readers.h"

namespace kelu {

using namespace pos_config_readers;

PosSettings PosSettings::decode(std::optional<std::string_view> text) {
    if (!text) return PosSettings{};
    const Json root = Json::parse(*text, nullptr, false);
    if (!root.is_object()) return PosSettings{};  // also blank and unreadable text
    return fromJson(root);
}

PosSettings PosSettings::fromJson(const Json &object) {
    PosSettings s;
    // An empty sale currency counts as missing, so the base currency is tried before "ILS".
    s.currency = str(jsonField(object, "sale_currency"), str(jsonField(object, "base_currency"), "ILS"));
    s.cashRounding = dec(jsonField(object, "cash_rounding"));
    s.pricesIncludeTax = flag(jsonField(object, "prices_include_tax"), true);
    s.defaultTaxRate = dec(jsonField(object, "default_tax_rate"));
    s.priceListId = intOrNull(jsonField(object, "price_list_id"));
    return s;
}

}  // namespace kelu
