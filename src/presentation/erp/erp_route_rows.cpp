/*
 * Turns a location into an ErpRoute by walking a span of route rows in order and stopping at the
 * first whose pattern fits. fits compares pattern and path segment by segment and hands back the
 * text under a ":" segment; matchRouteRows then reads the id, query ids and text the row asks for.
 * Titles come from ErpTexts, so the result is in the language current at the call.
 */
#include "presentation/erp/erp_route_rows.h"

#include "core/l10n/erp_texts.h"

#include <vector>

namespace kelu {

namespace {

// Starts at 1 to skip the leading slash, so "/erp/counts" gives "erp" and "counts". A trailing
// slash adds an empty last segment. The parts are views into `path`, which must outlive them.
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
            if (have[i].empty()) return false;
            // May be set even when a later segment fails, so the caller uses a fresh `param` for
            // each row.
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
        const std::string_view key = keys.substr(0, comma);
        if (const auto value = queryValue(location, key)) {
            // emplace keeps the first value if a key is listed twice.
            if (const auto id = parseId(*value)) route.query.emplace(std::string(key), *id);
        }
        if (comma == std::string_view::npos) break;
        keys = keys.substr(comma + 1);
    }
}

}  // namespace

bool matchRouteRows(std::span<const ErpRouteRow> rows, std::string_view location, std::string_view path, ErpRoute &route) {
    for (const ErpRouteRow &row : rows) {
        std::string_view param;
        if (!fits(row.pattern, path, param)) continue;
        // Cleared only once a row fits; with no match the caller's route stays untouched.
        route = ErpRoute{};
        route.pattern = row.pattern;
        if (std::string_view(row.screen).empty()) {
            route.kind = ErpRoute::Kind::redirect;
            route.redirect = row.title;
            return true;
        }
        route.kind = ErpRoute::Kind::screen;
        route.screen = row.screen;
        route.title = ErpTexts::text(row.title).toStdString();
        route.returnFlag = row.returnFlag;
        switch (row.arg) {
        case RouteArg::none: break;
        case RouteArg::id:
            route.id = parseId(param);
            // A record address whose id is no number names no record.
            if (!route.id) {
                // Drops the screen and title already filled in, which puts kind back to notFound.
                // Returning true still ends the search, so no later row can claim the address.
                route = ErpRoute{};
                route.pattern = row.pattern;
                return true;
            }
            break;
        case RouteArg::lenientId: route.id = parseId(param); break;
        case RouteArg::lenientQuery:
            if (const auto value = queryValue(location, row.query)) route.id = parseId(*value);
            break;
        }
        readQueryIds(row.queryIds, location, route);
        if (!std::string_view(row.queryText).empty()) route.text = queryValue(location, row.queryText);
        return true;
    }
    return false;
}

}  // namespace kelu
