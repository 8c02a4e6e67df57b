// The back-office route matcher: the screen a "/erp" location opens (or the fixed path it
// redirects to), with the record id or query value the screen is handed, from the first of the
// registered route rows (BackOfficeRows) whose pattern fits. A strict id that is not a decimal
// number opens nothing (the router shows not found); a lenient one counts as none. A path below
// "/erp/customers" that no row fits opens the customers module's stand-in. Qt-free.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

class BackOfficeRows;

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

// The route of a location below "/erp" (path with its query) among the rows.
ErpRoute matchErpRoute(const BackOfficeRows &rows, std::string_view location);
// A decimal whole number, or none.
std::optional<std::int64_t> parseId(std::string_view text);
// The value of a query key of a location, or none.
std::optional<std::string> queryValue(std::string_view location, std::string_view key);

}  // namespace kelu
