// The router's redirect rules, one row each, with the home of each kind of account.
#include "presentation/navigation/redirect_rules.h"
#include "features/purchasing/purchasing_paths.h"
#include "features/sales/sales_paths.h"
#include "features/stock/stock_paths.h"
#include "features/users/users_paths.h"
#include "presentation/navigation/routes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace {

// Builds a session from the few facts the rules look at. The defaults give a plain retail user who
// is no admin and has no rights. A feature or right not asked for is left out of its map, not
// stored as false.
AppSession sessionOf(std::vector<std::string> services, bool restaurantFeature = false,
                     std::string businessType = "retail", bool admin = false,
                     std::vector<std::string> granted = {}) {
    AppSession session;
    session.services = std::move(services);
    if (restaurantFeature) session.features["restaurant"] = true;
    session.businessType = std::move(businessType);
    session.user.isAdmin = admin;
    for (const std::string &key : granted) session.permissions[key] = true;
    return session;
}

const AppSession retailTill = sessionOf({"pos"});
// Gets into the restaurant as an admin: no right is listed. restaurantNoRights has the same
// service, feature and business type but no admin flag, and the rule 12 rows send it to /pos while
// this one stays.
const AppSession restaurantTill = sessionOf({"pos"}, true, "restaurant", true);
// Holds the restaurant feature and the right to its orders, but the business is retail, so its
// home is the hub and not the restaurant.
const AppSession retailWithRestaurant = sessionOf({"pos"}, true, "retail", false, {"restaurant.orders"});
const AppSession restaurantNoRights = sessionOf({"pos"}, true, "restaurant");
// A second service beside the till moves the home from /pos to the hub.
const AppSession severalServices = sessionOf({"customers", "pos"});
const AppSession noServices = sessionOf({});
const AppSession accountingOnly = sessionOf({"accounting"});
const AppSession managementOnly = sessionOf({"management"});

// One case of the table: the path asked for, the state it is asked in, and the redirect expected.
// The last field has a default, so only the row about a menu item has to name it.
struct Row {
    const char *name;
    std::string path;
    SessionStatus status;
    // Null in the rows where nobody is signed in. Otherwise it points at one of the sessions
    // above, which outlive the table.
    const AppSession *session;
    bool deviceMode;
    std::optional<std::string> expected;
    bool menuHasAccounting = false;
};

using S = SessionStatus;
// An empty optional stands for "no redirect". It is defined before the table because the rows copy
// it while they are being initialised, and objects in one source file are initialised in the order
// they are written.
const std::optional<std::string> stay;

// The number in a name is the rule the row tests, and lower rules win over higher ones: /pos with
// a signed-in retail till stays under rule 14, but goes to /device in device mode under rule 2. A
// refused path does not simply lead home. The restaurant till's home is /restaurant, yet
// /erp/dashboard needs the management service, which that session lacks, and rule 11 sends it to
// /pos.
const Row rows[] = {
    // 1, 2: device mode shows only the LAN terminal, whatever the session.
    {"r1 device mode keeps /device", "/device", S::authenticated, &retailTill, true, stay},
    {"r2 device mode sends /login to /device", "/login", S::unauthenticated, nullptr, true, "/device"},
    {"r2 device mode sends /setup to /device", "/setup", S::needsAccount, nullptr, true, "/device"},
    {"r2 device mode sends /pos to /device", "/pos", S::authenticated, &retailTill, true, "/device"},
    // 3: /device without device mode goes back to the splash.
    {"r3 /device without device mode", "/device", S::authenticated, &retailTill, false, "/splash"},
    // 4, 5: loading shows only the splash.
    {"r4 loading keeps /splash", "/splash", S::loading, nullptr, false, stay},
    {"r5 loading sends /pos to /splash", "/pos", S::loading, nullptr, false, "/splash"},
    // 6, 7: no account shows only account setup.
    {"r6 needsAccount keeps /setup", "/setup", S::needsAccount, nullptr, false, stay},
    {"r7 needsAccount sends /splash to /setup", "/splash", S::needsAccount, nullptr, false, "/setup"},
    {"r7 needsAccount sends /login to /setup", "/login", S::needsAccount, nullptr, false, "/setup"},
    // 8, 9: signed out shows only the sign-in.
    {"r8 unauthenticated keeps /login", "/login", S::unauthenticated, nullptr, false, stay},
    {"r9 unauthenticated sends /hub to /login", "/hub", S::unauthenticated, nullptr, false, "/login"},
    {"r9 unauthenticated sends /erp/dashboard to /login", "/erp/dashboard", S::unauthenticated, nullptr, false, "/login"},
    // 10: signed in, the screens before a session lead home.
    {"r10 retail till from /login opens the sale screen", "/login", S::authenticated, &retailTill, false, "/pos"},
    {"r10 restaurant till from /splash opens the restaurant", "/splash", S::authenticated, &restaurantTill, false, "/restaurant"},
    {"r10 retail account with restaurant rights from /setup opens the hub", "/setup", S::authenticated, &retailWithRestaurant, false, "/hub"},
    {"r10 several services from /login open the hub", "/login", S::authenticated, &severalServices, false, "/hub"},
    {"r10 one back-office service opens its module", "/login", S::authenticated, &accountingOnly, false, "/erp/accounting"},
    {"r10 management alone opens the dashboard", "/splash", S::authenticated, &managementOnly, false, "/erp/dashboard"},
    // 11: a path of a service the session lacks, without a menu item for it.
    {"r11 refused back-office path with no services goes to the hub", "/erp/inventory/counts", S::authenticated, &noServices, false, "/hub"},
    {"r11 refused accounting with customers and pos goes to the hub", "/erp/accounting", S::authenticated, &severalServices, false, "/hub"},
    {"r11 refused path of a retail till goes to the sale screen", "/erp/customers/4", S::authenticated, &retailTill, false, "/pos"},
    {"r11 refused path never leads to the restaurant", "/erp/dashboard", S::authenticated, &restaurantTill, false, "/pos"},
    {"r11 a menu item opens the path", "/erp/accounting/statement", S::authenticated, &severalServices, false, stay, true},
    // 12: the restaurant needs the restaurant rights.
    {"r12 restaurant without rights goes home", "/restaurant", S::authenticated, &restaurantNoRights, false, "/pos"},
    {"r12 restaurant of a plain retail till goes home", "/restaurant", S::authenticated, &retailTill, false, "/pos"},
    {"r12 restaurant with rights stays", "/restaurant", S::authenticated, &restaurantTill, false, stay},
    // 13: the hub is only for sessions whose home is the hub.
    {"r13 restaurant till is sent from /hub to the restaurant", "/hub", S::authenticated, &restaurantTill, false, "/restaurant"},
    {"r13 retail till is sent from /hub to the sale screen", "/hub", S::authenticated, &retailTill, false, "/pos"},
    {"r13 retail account with restaurant rights keeps the hub", "/hub", S::authenticated, &retailWithRestaurant, false, stay},
    // 14: otherwise stay.
    {"r14 sale screen of a retail till", "/pos", S::authenticated, &retailTill, false, stay},
    {"r14 pos settings of a retail till", "/pos/settings", S::authenticated, &retailTill, false, stay},
    {"r14 customers of a session with customers", "/erp/customers", S::authenticated, &severalServices, false, stay},
    {"r14 a path no rule knows", "/no-such-screen", S::authenticated, &retailTill, false, stay},
};

}  // namespace

// Feeds each row to redirectFor and compares optionals, so a "stay" row fails on any path
// returned, even the path it asked for. The row's name is printed on a failure, since all rows
// share one assertion.
TEST(RedirectRulesTest, EveryRuleAsARow) {
    for (const Row &row : rows) {
        RedirectInput input;
        input.path = row.path;
        input.status = row.status;
        input.session = row.session;
        input.deviceMode = row.deviceMode;
        // menuOpens is set only for the row that needs it; the others keep what RedirectInput
        // starts with. That one difference turns the refusal of an accounting path for the same
        // customers-and-pos session, which leads to /hub, into staying.
        if (row.menuHasAccounting) {
            input.menuOpens = [](const AppSession &, std::string_view path) {
                // A test for "starts with": searching backwards from position 0 can match only at
                // the very start. "/erp/accounting/statement" gives 0, while "/erp/customers"
                // gives npos.
                return path.rfind("/erp/accounting", 0) == 0;
            };
        }
        EXPECT_EQ(redirectFor(input), row.expected) << row.name;
    }
}

// pathOf drops the query or fragment, so the rules can compare bare paths. When nothing is left in
// front of it, as with "?a=1" or an empty text, the result is "/" and not an empty path.
TEST(RedirectRulesTest, TheQueryPlaysNoPart) {
    EXPECT_EQ(Routes::pathOf("/erp/returns/new?invoice=7"), "/erp/returns/new");
    EXPECT_EQ(Routes::pathOf("/login#top"), "/login");
    EXPECT_EQ(Routes::pathOf(""), "/");
    EXPECT_EQ(Routes::pathOf("?a=1"), "/");
}

// A deeper path belongs to the service of its section, and the restaurant belongs to the till's
// service. Paths without a service, such as /hub and /login, cannot be refused for a missing one.
// In the table above, /erp/customers/4 belongs to customers, which a session with only pos lacks,
// so it is refused.
TEST(RedirectRulesTest, ServiceOfAPath) {
    const std::pair<const char *, std::optional<std::string>> cases[] = {
        {"/pos", "pos"},
        {"/pos/settings", "pos"},
        {"/restaurant", "pos"},
        {"/erp/accounting/accounts/3", "accounting"},
        {"/erp/customers", "customers"},
        {"/erp/inventory/transfers/2", "inventory"},
        {"/erp/dashboard", "management"},
        {"/hub", std::nullopt},
        {"/login", std::nullopt},
    };
    for (const auto &[path, service] : cases) EXPECT_EQ(Routes::serviceFor(path), service) << path;
}

// Some builders put the id in the path and others in the query. pathOf reduces the query kind to
// the plain page, so /erp/returns/new?invoice=9 is judged as /erp/returns/new.
TEST(RedirectRulesTest, PathBuilders) {
    EXPECT_EQ(features::users::Paths::userEdit(5), "/erp/users/5/edit");
    EXPECT_EQ(Routes::invoiceDetail(12), "/erp/invoices/12");
    EXPECT_EQ(features::sales::Paths::returnFromInvoice(9), "/erp/returns/new?invoice=9");
    EXPECT_EQ(Routes::statementFor(44), "/erp/accounting/statement?account=44");
    EXPECT_EQ(Routes::movementsFor(3), "/erp/inventory/movements?item=3");
    EXPECT_EQ(features::purchasing::Paths::purchaseReturnDetail(8), "/erp/inventory/purchase-returns/8");
    // This id is far above 2147483647, the largest 32-bit signed value, so it comes out whole only
    // if the builder takes and prints a 64-bit number.
    EXPECT_EQ(features::stock::Paths::stockTransferDetail(1234567890123), "/erp/inventory/transfers/1234567890123");
}

}  // namespace kelu
