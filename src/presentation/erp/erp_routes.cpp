/*
 * Resolves a back-office location in two stages: the registered rows first, then a short table of
 * module prefixes for paths no row fits. matchErpRoute cuts the query and fragment off to get the
 * path but passes the whole location on, because the rows read their query values from it. parseId
 * and queryValue do that reading and are also open to other callers. What neither stage claims
 * comes back as the default route, which is notFound.
 */
#include "presentation/erp/erp_routes.h"

#include "presentation/erp/back_office_rows.h"

#include <charconv>
#include <vector>

namespace kelu {

namespace {

// The module prefix whose routes its module has not declared yet.
struct Module {
    const char *prefix;
    const char *screen;
    const char *title;  // the title's text key
};
// Tried only after every row has failed, so a row registered under one of these prefixes takes
// precedence over the entry here.
const Module kModules[] = {
    {"/erp/customers", "CustomersModule", "erpAccountsList"},
};

// Empty segments are kept: "/erp//x" gives three parts, the middle one empty, and so cannot fit a
// two-part pattern. An empty path gives no parts at all.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        parts.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Whether the path fits the pattern; `param` receives the text of ":id".
bool fits(std::string_view pattern, std::string_view path, std::string_view &param) {
    const auto want = segments(pattern);
    const auto have = segments(path);
    if (want.size() != have.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!want[i].empty() && want[i].front() == ':') {
            // An empty segment is no id, so "/erp/inventory/counts/" never fits a pattern ending
            // in ":id".
            if (have[i].empty()) return false;
            param = have[i];
        } else if (want[i] != have[i]) {
            return false;
        }
    }
    return true;
}

void readQueryIds(std::string_view keys, std::string_view location, ErpRoute &route) {
    while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        // With no comma left, `comma` is npos and substr takes the rest, so the last key needs no
        // separator after it.
        const std::string_view key = keys.substr(0, comma);
        if (const auto value = queryValue(location, key)) {
            if (const auto id = parseId(*value)) route.query.emplace(std::string(key), *id);
        }
        if (comma == std::string_view::npos) break;
        keys = keys.substr(comma + 1);
    }
}

// Fills `route` from the first row that fits `path` and says whether one did.
bool matchRouteRows(const BackOfficeRows &rows, std::string_view location, std::string_view path, ErpRoute &route) {
    for (const ErpRouteRow &row : rows.routes()) {
        std::string_view param;
        if (!fits(row.pattern, path, param)) continue;
        route = ErpRoute{};
        route.pattern = row.pattern;
        // A redirect row keeps its target path in `title`. It returns before the title lookup,
        // which would otherwise treat the path as a text key.
        if (std::string_view(row.screen).empty()) {
            route.kind = ErpRoute::Kind::redirect;
            route.redirect = row.title;
            return true;
        }
        route.kind = ErpRoute::Kind::screen;
        route.screen = row.screen;
        route.title = rows.titles().text(row.title);
        route.returnFlag = row.returnFlag;
        switch (row.arg) {
        case RouteArg::none: break;
        case RouteArg::id:
            route.id = parseId(param);
            // A record address whose id is no number names no record.
            if (!route.id) {
                // True with a notFound route means the address was recognised but names no record;
                // it also keeps matchErpRoute from going on to the module prefixes.
                route = ErpRoute{};
                route.pattern = row.pattern;
                return true;
            }
            break;
        case RouteArg::lenientId: route.id = parseId(param); break;
        case RouteArg::lenientQuery:
            // A missing key and a value that is no number both leave the id empty, and the screen
            // opens all the same.
            if (const auto value = queryValue(location, row.query)) route.id = parseId(*value);
            break;
        }
        readQueryIds(row.queryIds, location, route);
        if (!std::string_view(row.queryText).empty()) route.text = queryValue(location, row.queryText);
        return true;
    }
    return false;
}

}  // namespace

// The whole text must be the number: "12" gives 12, while "12a", " 12" and "+12" give none. A
// leading minus is accepted, so "-5" gives -5. A value too large for 64 bits gives none rather
// than a clipped number.
std::optional<std::int64_t> parseId(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The first pair with the key wins: "?item=7&item=9" gives "7" for "item". A key without "=" gives
// an empty string, which is different from none, the answer for an absent key. The value is
// returned as written, with no percent-decoding.
std::optional<std::string> queryValue(std::string_view location, std::string_view key) {
    const std::size_t mark = location.find('?');
    if (mark == std::string_view::npos) return std::nullopt;
    std::string_view query = location.substr(mark + 1);
    // The fragment is cut off first, or it would end up in the last value.
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos) {
        query = query.substr(0, hash);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key) {
            return std::string(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return std::nullopt;
}

ErpRoute matchErpRoute(const BackOfficeRows &rows, std::string_view location) {
    std::string_view path = location.substr(0, location.find_first_of("?#"));
    // One trailing slash is forgiven, so "/erp/customers/" matches like "/erp/customers"; a lone
    // "/" is kept.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    ErpRoute route;
    if (matchRouteRows(rows, location, path, route)) return route;
    for (const Module &module : kModules) {
        const std::string_view prefix = module.prefix;
        // The character after the prefix must be a slash, so "/erp/customers/9/x" belongs to the
        // module but "/erp/customers-old" does not.
        if (path == prefix || (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix &&
                               path[prefix.size()] == '/')) {
            route.kind = ErpRoute::Kind::screen;
            route.pattern = module.prefix;
            route.screen = module.screen;
            route.title = rows.titles().text(module.title);
            return route;
        }
    }
    return route;
}

}  // namespace kelu
