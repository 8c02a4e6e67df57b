/*
 * Collects route rows and menu entries, refusing malformed ones with an exception before they
 * reach the stored lists. Both add methods check the whole batch first and insert afterwards,
 * which is what keeps a refused call from leaving half its rows behind. Routes keep their order of
 * arrival, while entries are sorted in as they come.
 */
#include "presentation/erp/back_office_rows.h"

#include "presentation/erp/shell_back_office_rows.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelu {

namespace {

bool given(const char *text) { return text && *text; }

// Checks the row at index `at` against the stored rows and the earlier ones of its own batch.
// Those have passed this check already, so their patterns are not null and can be compared.
void checkRoute(const ErpRouteRow &row, const std::vector<ErpRouteRow> &known, std::span<const ErpRouteRow> adding,
                std::size_t at) {
    const std::string_view pattern = row.pattern ? row.pattern : "";
    // The slash matters: "/erp" and "/erp/customers" pass, "/erpx" does not.
    if (pattern != "/erp" && !pattern.starts_with("/erp/")) {
        throw std::invalid_argument("a back-office route needs a pattern under /erp: \"" + std::string(pattern) + "\"");
    }
    // The screen and the query fields may be empty but not null; the title needs text.
    if (!row.screen || !given(row.title) || !row.query || !row.queryIds || !row.queryText) {
        throw std::invalid_argument("the back-office route " + std::string(pattern) + " names no screen and title");
    }
    const auto same = [pattern](const ErpRouteRow &other) { return pattern == other.pattern; };
    if (std::any_of(known.begin(), known.end(), same) || std::any_of(adding.begin(), adding.begin() + long(at), same)) {
        throw std::invalid_argument("the back-office route " + std::string(pattern) + " is declared twice");
    }
}

void checkEntry(const ErpMenuEntry &entry) {
    // The group may be empty but not null, because the menu model builds a string_view from it.
    if (!given(entry.route) || !given(entry.label) || !given(entry.icon) || !entry.group) {
        throw std::invalid_argument("a back-office menu entry needs an icon, a label and a route: \"" +
                                    std::string(entry.route ? entry.route : "") + "\"");
    }
}

bool before(const ErpMenuEntry &a, const ErpMenuEntry &b) {
    if (a.section != b.section) return a.section < b.section;
    return a.order < b.order;
}

}  // namespace

BackOfficeRows::BackOfficeRows() {
    addRoutes(shellRouteRows());
}

void BackOfficeRows::addRoutes(std::span<const ErpRouteRow> rows) {
    for (std::size_t at = 0; at < rows.size(); ++at) checkRoute(rows[at], _routes, rows, at);
    _routes.insert(_routes.end(), rows.begin(), rows.end());
}

void BackOfficeRows::addMenuEntries(std::span<const ErpMenuEntry> entries) {
    for (const ErpMenuEntry &entry : entries) checkEntry(entry);
    // With places 10, 20, 20 stored in a section, a new entry of place 20 lands fourth and one of
    // place 15 lands second.
    for (const ErpMenuEntry &entry : entries) {
        // After every entry that does not come after it: an entry of the same place follows
        // those that came before it.
        _menu.insert(std::upper_bound(_menu.begin(), _menu.end(), entry, before), entry);
    }
}

}  // namespace kelu
