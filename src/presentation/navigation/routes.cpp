/*
 * Finds the service behind a path by testing a fixed table of prefixes in order, cuts a location
 * down to its path, and joins ids into back-office paths. The functions keep no state, and the
 * three named builders go through withId().
 */
#include "presentation/navigation/routes.h"

#include <array>
#include <utility>

namespace kelu {

namespace Routes {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}


}  // namespace

// The first matching prefix decides: "/erp/inventory/movements" gives "inventory", while
// "/erp/invoices/12" matches no longer entry and falls to "management".
std::optional<std::string> serviceFor(std::string_view path) {
    // Tested in this order: the longer back-office prefixes before "/erp".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> prefixes{{
        {"/pos", "pos"},
        {"/restaurant", "pos"},
        {"/erp/accounting", "accounting"},
        {"/erp/customers", "customers"},
        {"/erp/inventory", "inventory"},
        {"/erp", "management"},
    }};
    for (const auto &[prefix, service] : prefixes) {
        if (startsWith(path, prefix)) return std::string(service);
    }
    return std::nullopt;
}

std::string withId(std::string_view head, std::int64_t id, std::string_view tail) {
    std::string path(head);
    path += std::to_string(id);
    path += tail;
    return path;
}

std::string pathOf(std::string_view location) {
    // Without "?" or "#" the search gives npos, and substr() then keeps the whole text.
    const std::string_view path = location.substr(0, location.find_first_of("?#"));
    return path.empty() ? std::string("/") : std::string(path);
}

std::string invoiceDetail(std::int64_t id) { return withId("/erp/invoices/", id); }
std::string statementFor(std::int64_t id) {
    return withId("/erp/accounting/statement?account=", id);
}
std::string movementsFor(std::int64_t id) { return withId("/erp/inventory/movements?item=", id); }

}  // namespace Routes

}  // namespace kelu
