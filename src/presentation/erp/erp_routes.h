// The back-office route table: each "/erp" path pattern and the screen it opens (or the fixed
// path it redirects to), with the record id or query value the screen is handed. A strict id
// that is not a decimal number opens nothing (the router shows not found); a lenient one counts
// as none. The module lists (customers, accounting, inventory) are declared by their modules;
// until they are, every path below those prefixes opens its module's stand-in. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

struct ErpRoute {
    enum class Kind { screen, redirect, notFound };
    Kind kind = Kind::notFound;
    std::string pattern;   // the matched pattern
    std::string screen;    // the screen's class name
    std::string title;     // the screen's Arabic title (UTF-8)
    std::string redirect;  // for Kind::redirect
    std::optional<std::int64_t> id;  // the path's "id", or the query value the route reads
    bool returnFlag = false;         // the sales document form: a return
};

// The route of a location below "/erp" (path with its query).
ErpRoute matchErpRoute(std::string_view location);
// A decimal whole number, or none.
std::optional<std::int64_t> parseId(std::string_view text);
// The value of a query key of a location, or none.
std::optional<std::string> queryValue(std::string_view location, std::string_view key);

}  // namespace kelu
