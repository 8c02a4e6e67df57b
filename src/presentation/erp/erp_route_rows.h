// A row of the back-office route tables: a path pattern (":id" a path segment read as the
// record id), the screen it opens (or, with no screen, the fixed path it redirects to) with its
// title (a text key, read over the folders' tables and ErpTexts: BackOfficeTitles), and what it
// reads of the location.
// Each feature folder declares the rows of its screens and registers them with its pages
// (PageRegistry::addBackOfficeRoutes); the shell keeps the rows no folder owns. Plain data,
// Qt-free.
#pragma once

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

}  // namespace kelu
