// The rows of the back-office route tables and their matcher: a row is a path pattern (":id" a
// path segment read as the record id), the screen it opens (or, with no screen, the fixed path
// it redirects to) with its title (a key of the back office's text table, ErpTexts), and what
// it reads of the location. The tables are tried in their order, so a "new" path listed before
// the ":id" path beside it is never read as an id.
#pragma once

#include "presentation/erp/erp_routes.h"

#include <span>
#include <string_view>

namespace kelu {

enum class RouteArg {
    none,
    id,            // ":id", a decimal number; any other text opens nothing (not found)
    lenientId,     // ":id", none when it is not a number
    lenientQuery,  // `query` read as the id, none when it is not a number
};

struct ErpRouteRow {
    const char *pattern;
    const char *screen;  // empty: a redirect
    const char *title;   // the title's text key, or the redirect's target
    RouteArg arg = RouteArg::none;
    const char *query = "";
    bool returnFlag = false;
    // Query keys read as ids into ErpRoute::query, comma separated; a value that is no number
    // is left out.
    const char *queryIds = "";
    // A query key read as its raw text into ErpRoute::text.
    const char *queryText = "";
};

// The shell's own rows (erp_routes.cpp), tried before the modules' tables.
std::span<const ErpRouteRow> shellRoutes();

// Fills `route` from the first row that fits `path` and says whether one did.
bool matchRouteRows(std::span<const ErpRouteRow> rows, std::string_view location, std::string_view path, ErpRoute &route);

}  // namespace kelu
