// The whole back office as a session meets it: what every route row's paths open (with a
// number, a word and the query keys the row reads) and the menu and hub shortcuts of sessions
// holding each right alone, every right, simple mode and no session. The expected outcome in
// back_office_outcome.h was written from the central tables the feature folders' rows replaced,
// so a row lost, moved out of its order or changed on the way shows here as a changed line.
#include "back_office_outcome.h"
#include "program_back_office.h"

#include "core/l10n/text_table.h"
#include "presentation/erp/erp_menu.h"
#include "presentation/erp/erp_routes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelu {

namespace {

// Drives sessions() twice: all thirty rights together in one session, then one session for each
// right, in this order. Since menuLines() writes its blocks in session order and the comparison
// goes by position, adding, removing or moving a right shifts the blocks of
// kBackOfficeMenuOutcome, which must change with it.
const char *const kRights[] = {
    "reports.dashboard.view", "platform.approvals.view", "catalog.items.view", "catalog.groups.view",
    "catalog.price_lists.view", "inventory.balances.view", "inventory.warehouses.view", "inventory.counts.view",
    "inventory.transfers.view", "inventory.reports.view", "inventory.warehouses.update", "parties.parties.view",
    "accounting.ledger_statements.view", "treasury.cash_accounts.view", "sales.documents.view",
    "purchasing.documents.view", "treasury.vouchers.view", "treasury.vouchers.create", "treasury.vouchers.post",
    "treasury.transfers.view", "treasury.reports.view", "sales.sessions.view", "catalog.promotions.view",
    "catalog.quick_products.view", "settings.company.view", "reports.builder.view", "reports.financial.view",
    "accounting.chart.view", "accounting.journal.view", "users.users.view",
};

// Replaces every occurrence, resuming the search after the inserted text, so a replacement that
// contains the searched text is not replaced again. The searched text must not be empty: it would
// be found at every position and the loop would not end.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The locations a row's pattern stands for: its ":id" as a number and as a word, and each query
// key it reads as a number and as a word.
void addLocations(const ErpRouteRow &row, std::set<std::string> &out) {
    const std::string pattern = row.pattern;
    std::vector<std::string> paths = {replaced(pattern, ":id", "7")};
    // The word form is added only where the pattern has an ":id"; without one, both replacements
    // would give the same path.
    if (pattern.find(":id") != std::string::npos) paths.push_back(replaced(pattern, ":id", "x"));
    std::vector<std::string> keys;
    std::string ids = row.queryIds;
    // Splits the comma-separated keys: "a,b" gives "a" from position 0, then "b" from position 2,
    // where no further comma is found and the loop breaks. An empty list yields no key at all,
    // rather than one empty key.
    for (std::size_t start = 0; !ids.empty() && start <= ids.size();) {
        const std::size_t comma = ids.find(',', start);
        // Without a comma, the length counted from npos runs past the end, and substr cuts it to
        // the rest of the string.
        keys.push_back(ids.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A row without this key holds an empty string, not a null pointer, since the first character
    // is read here.
    if (*row.query) keys.emplace_back(row.query);
    if (*row.queryText) keys.emplace_back(row.queryText);
    // A pattern with ":id" and two keys gives 14 locations: two paths, each bare, with a trailing
    // slash, with four single-key queries and with one query joining both keys.
    for (const std::string &path : paths) {
        out.insert(path);
        out.insert(path + "/");
        for (const std::string &key : keys) {
            out.insert(path + "?" + key + "=12");
            out.insert(path + "?" + key + "=abc");
        }
        // Joins only the first two keys, and adds a fragment so that matching is also tried with
        // text after the query.
        if (keys.size() > 1) out.insert(path + "?" + keys[0] + "=3&" + keys[1] + "=4#top");
    }
}

// Writes one match as a single line. Optional parts appear only when set, so a value that is
// gained or lost changes the line just as a different value does.
std::string routeLine(const std::string &location, const ErpRoute &route) {
    std::ostringstream line;
    line << location << " -> ";
    switch (route.kind) {
    case ErpRoute::Kind::notFound: line << "not found"; break;
    case ErpRoute::Kind::redirect: line << "redirect " << route.redirect; break;
    case ErpRoute::Kind::screen: line << route.screen << " \"" << route.title << "\""; break;
    }
    if (route.kind != ErpRoute::Kind::notFound) line << " [" << route.pattern << "]";
    if (route.id) line << " id=" << *route.id;
    if (route.returnFlag) line << " return";
    for (const auto &[key, value] : route.query) line << " " << key << "=" << value;
    if (route.text) line << " text=" << *route.text;
    return line.str();
}

struct NamedSession {
    std::string name;
    std::optional<AppSession> session;
};

// Builds 35 sessions: five broad ones, then one for each right. Each entry holds its own copy, so
// changing a session after it was pushed leaves the earlier entry as it was.
std::vector<NamedSession> sessions() {
    AppSession every;
    for (const char *right : kRights) every.permissions[right] = true;
    every.features = {{"restaurant", true}, {"pos", true}};
    std::vector<NamedSession> out;
    out.push_back({"no session", std::nullopt});
    out.push_back({"every right", every});
    AppSession simple = every;
    simple.simpleMode = true;
    out.push_back({"every right, simple mode", simple});
    // Only the second simple-mode entry gets these parts; the one pushed above keeps its
    // uiFeatures untouched.
    simple.uiFeatures = {{"price_lists", true}, {"salesmen", true}, {"advanced_accounting", true}};
    out.push_back({"every right, simple mode showing every part", simple});
    AppSession plain = every;
    plain.features.clear();
    out.push_back({"every right, no features", plain});
    for (const char *right : kRights) {
        AppSession alone;
        alone.permissions[right] = true;
        // Keeps the same features as the session with every right, so the two differ in their
        // rights alone.
        alone.features = every.features;
        out.push_back({right, alone});
    }
    return out;
}

std::vector<std::string> menuLines() {
    std::vector<std::string> lines;
    for (const NamedSession &named : sessions()) {
        // A null pointer stands for having no session, which differs from a session holding no
        // rights.
        const AppSession *session = named.session ? &*named.session : nullptr;
        lines.push_back("menu of " + named.name);
        for (const ErpMenuSection &section : erpMenuSections(programBackOffice(), session)) {
            lines.push_back("  " + section.title);
            for (const ErpMenuItem &item : section.items) {
                lines.push_back("    " + item.label + " " + item.route + " (" + item.icon + ")" + (item.hub ? " hub" : "") +
                                (item.group.empty() ? "" : " in " + item.group));
            }
        }
        std::string shortcuts = "  shortcuts:";
        for (const ErpMenuItem &item : erpHubShortcuts(programBackOffice(), session)) shortcuts += " " + item.route;
        // Pushed even when there are no shortcuts, so each session's block ends with this line.
        lines.push_back(shortcuts);
    }
    return lines;
}

std::vector<std::string> routeLines() {
    // Hand-picked edges join the rows' own locations: a longer word, a doubled slash, extra
    // segments. The set drops duplicates and sorts by text, so the expected lines must follow that
    // order and not the order of the rows.
    std::set<std::string> locations = {"/erp/", "/erp/no-such", "/erp/inventoryx", "/erp/customers/3/statement",
                                       "/erp/customers/x/y", "/erp/accounting/nothing", "/erpx", "/erp//"};
    for (const ErpRouteRow &row : programBackOffice().routes()) addLocations(row, locations);
    std::vector<std::string> lines;
    for (const std::string &location : locations) lines.push_back(routeLine(location, matchErpRoute(programBackOffice(), location)));
    return lines;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        // Blank lines are dropped, so the expected text may begin or end with a line break without
        // shifting the comparison.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

class BackOfficeOutcome : public ::testing::Test {
protected:
    // Titles and labels are compared as text, so the language is fixed before either test builds
    // its lines. It is set through a static call and outlasts the test, which is why TearDown
    // switches to Arabic.
    void SetUp() override { TextTable::use(AppLanguage::en); }
    void TearDown() override { TextTable::use(AppLanguage::ar); }
};

// Reports each line that differs, with its place, rather than one unreadable pair of texts.
void expectLines(const std::vector<std::string> &actual, std::string_view expectedText) {
    const std::vector<std::string> expected = linesOf(expectedText);
    const std::size_t count = std::max(actual.size(), expected.size());
    int reported = 0;
    // Lines are compared by position, so one missing line makes those after it differ too;
    // reporting stops at 20 to keep the output short.
    for (std::size_t i = 0; i < count && reported < 20; ++i) {
        const std::string have = i < actual.size() ? actual[i] : "(nothing)";
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        if (have == want) continue;
        ADD_FAILURE() << "line " << i + 1 << "\n  is:        " << have << "\n  should be: " << want;
        ++reported;
    }
    // Runs even after the cap is reached, so a difference in length is still reported.
    EXPECT_EQ(actual.size(), expected.size());
}

TEST_F(BackOfficeOutcome, EveryRouteOpensWhatItOpenedBefore) { expectLines(routeLines(), kBackOfficeRoutesOutcome); }

TEST_F(BackOfficeOutcome, EveryMenuShowsWhatItShowedBefore) { expectLines(menuLines(), kBackOfficeMenuOutcome); }

}  // namespace

}  // namespace kelu
