/*
 * Builds one account record from a JSON object, handing the readers a fallback for fields that
 * can't be used.
 */
#include "domain/pos/cash_account_ref.h"

#include "domain/pos/pos_config_readers.h"

#include <algorithm>

namespace kelu {

using namespace pos_config_readers;

CashAccountRef CashAccountRef::fromJson(const Json &object) {
    CashAccountRef a;
    a.id = intOrNull(jsonField(object, "id")).value_or(0);
    a.code = str(jsonField(object, "code"), "");
    a.name = str(jsonField(object, "name"), "");
    a.type = str(jsonField(object, "type"), "cash");
    a.currency = str(jsonField(object, "currency"), "ILS");
    // Shifts a to z alone, so "ils" becomes "ILS" whatever the locale; PosConfig::accountsFor
    // compares currencies exactly and relies on this.
    std::transform(a.currency.begin(), a.currency.end(), a.currency.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    const Json &defaults = jsonField(object, "is_default_for");
    if (defaults.is_array()) {
        for (const Json &d : defaults) a.isDefaultFor.push_back(asString(d));
    }
    return a;
}

}  // namespace kelu
