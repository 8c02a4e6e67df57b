// The request body of the supplier form and the roles it sends. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::purchasing {

// What the supplier form holds, as typed.
struct SupplierEntry {
    std::string code;
    std::string name;
    std::string mobile;
    std::string phone;
    std::string taxNumber;
    std::string paymentTerms;
    std::string notes;
    bool active = true;
    bool alsoCustomer = false;
    // The roles the edited party had (none for a new supplier).
    std::vector<std::string> roles;
};

// The roles the form sends: the party's own roles in their order, "supplier" first when it was
// missing, and "customer" only when the switch is on (then last). So an edit never drops a
// role the form does not show.
std::vector<std::string> supplierRoles(const std::vector<std::string> &roles, bool alsoCustomer);
// The payment terms as a whole number of days; 0 when the text is no whole number.
long long paymentTermsDays(std::string_view text);
// "code"?, "name", "mobile"?, "phone"?, "tax_number"?, "payment_terms_days", "notes"?,
// "is_active", "roles"; texts trimmed, empty ones left out.
Json supplierBody(const SupplierEntry &entry);

}  // namespace kelu::features::purchasing
