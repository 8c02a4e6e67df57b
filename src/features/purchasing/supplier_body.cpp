/*
 * Turns what was typed in the supplier form into the request's JSON, working out the roles and the
 * payment terms on the way.
 */
#include "features/purchasing/supplier_body.h"

#include "base/json/request_body.h"
#include "base/text/user_number.h"

#include <algorithm>
#include <cmath>

namespace kelu::features::purchasing {

// With {"customer", "agent"} and the switch on, "supplier" goes in first, "customer" is skipped in
// the loop, "agent" is kept and "customer" is added last: {"supplier", "agent", "customer"}. A
// repeated role is kept once.
std::vector<std::string> supplierRoles(const std::vector<std::string> &roles, bool alsoCustomer) {
    std::vector<std::string> out;
    if (std::find(roles.begin(), roles.end(), "supplier") == roles.end()) out.emplace_back("supplier");
    for (const std::string &role : roles) {
        if (role != "customer" && std::find(out.begin(), out.end(), role) == out.end()) out.push_back(role);
    }
    if (alsoCustomer) out.emplace_back("customer");
    return out;
}

long long paymentTermsDays(std::string_view text) {
    const std::optional<double> value = parseUserNumber(text);
    // "2.5" fails the floor test and gives 0. The bound of 1e9 keeps the cast within the range of
    // long long.
    if (!value || std::floor(*value) != *value || std::fabs(*value) > 1e9) return 0;
    return static_cast<long long>(*value);
}

Json supplierBody(const SupplierEntry &entry) {
    Json roles = Json::array();
    for (const std::string &role : supplierRoles(entry.roles, entry.alsoCustomer)) roles.push_back(role);
    RequestBody body;
    body.text("code", std::string_view(entry.code))
        .text("name", std::string_view(entry.name), Presence::always)
        .text("mobile", std::string_view(entry.mobile))
        .text("phone", std::string_view(entry.phone))
        .text("tax_number", std::string_view(entry.taxNumber))
        .put("payment_terms_days", paymentTermsDays(entry.paymentTerms))
        .text("notes", std::string_view(entry.notes))
        .put("is_active", entry.active)
        .put("roles", roles);
    return body.take();
}

}  // namespace kelu::features::purchasing
