// The back-office route table: each "/erp" path pattern and the screen it opens (or the fixed
// path it redirects to), with the record id or query value the screen is handed. A strict id
// that is not a decimal number opens nothing (the router shows not found); a lenient one counts
// as none. The accounting and inventory modules declare their tables beside this one
// (accounting_routes.h, inventory_routes.h); until the customers module declares its own, every
// path below "/erp/customers" opens its stand-in. Qt-free.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

struct ErpRoute {
    enum class Kind { screen, redirect, notFound };
    Kind kind = Kind::notFound;
    std::string pattern;   // the matched pattern
    std::string screen;    // the screen's class name
    std::string title;     // the screen's title in the current language (UTF-8)
    std::string redirect;  // for Kind::redirect
    std::optional<std::int64_t> id;  // the path's "id", or the query value the route reads
    bool returnFlag = false;         // the sales document form, a purchase form or list: a return
    // Ids read from the query by the route ("party", "supplier", "invoice"...), by key; a value
    // that is no number is left out.
    std::map<std::string, std::int64_t> query;
    // A query value the route passes as its text ("report").
    std::optional<std::string> text;
};

// The route of a location below "/erp" (path with its query).
ErpRoute matchErpRoute(std::string_view location);
// A decimal whole number, or none.
std::optional<std::int64_t> parseId(std::string_view text);
// The value of a query key of a location, or none.
std::optional<std::string> queryValue(std::string_view location, std::string_view key);

}  // namespace kelu
