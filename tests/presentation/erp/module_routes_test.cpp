// The accounting and inventory routes the feature folders register: every path to its screen
// and the arguments it passes, "new" paths matched before the ":id" paths beside them, query
// ids that are no number left out, and no row lying behind one tried before it.
#include "program_back_office.h"

#include "presentation/erp/erp_routes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelu {

namespace {

using K = ErpRoute::Kind;

// Runs paths through matchErpRoute over the program's registered back office and compares each
// part of the result. The first test is a table of accounting and inventory paths, written out by
// hand with the screen and arguments expected. The second takes its paths from the registered rows
// themselves, makes a concrete path out of each pattern and requires the matcher to come back to
// the same row. The table thus pins down what known paths mean, while the second test also covers
// rows added later, without being edited.
struct Case {
    const char *location;
    K kind;
    const char *screen;
    std::optional<std::int64_t> id;
    std::map<std::string, std::int64_t> query = {};
    bool returnFlag = false;
    std::optional<std::string> text = std::nullopt;
};

TEST(ModuleRoutes, PathsOpenTheirScreensWithTheirArguments) {
    // A record's number in the path goes to id, while numbers in the query go to the query map
    // under their own names: "accounts/7/edit" gives id 7, and "accounts/new?parent=12" gives no
    // id and parent 12. An empty or non-numeric value leaves its name out of the map, so
    // "invoice=x&supplier=4" keeps only the supplier. The report's name is no number and arrives
    // in text. Purchases and purchase returns share their screens and differ in returnFlag.
    const Case cases[] = {
        {"/erp/accounting", K::screen, "AccountingHomeScreen", std::nullopt},
        {"/erp/accounting/accounts/new", K::screen, "AccountFormScreen", std::nullopt},
        {"/erp/accounting/accounts/new?parent=12", K::screen, "AccountFormScreen", std::nullopt, {{"parent", 12}}},
        {"/erp/accounting/accounts/new?parent=", K::screen, "AccountFormScreen", std::nullopt},
        {"/erp/accounting/accounts/7", K::screen, "AccountChildrenScreen", 7},
        {"/erp/accounting/accounts/7/edit", K::screen, "AccountFormScreen", 7},
        {"/erp/accounting/accounts/x", K::notFound, "", std::nullopt},
        {"/erp/accounting/receipts/new?party=5", K::screen, "ReceiptVoucherFormScreen", std::nullopt, {{"party", 5}}},
        {"/erp/accounting/receipts/new?party=abc", K::screen, "ReceiptVoucherFormScreen", std::nullopt},
        {"/erp/accounting/receipts/31", K::screen, "ReceiptVoucherDetailScreen", 31},
        {"/erp/accounting/payments/new", K::screen, "PaymentVoucherFormScreen", std::nullopt},
        {"/erp/accounting/transfers/new", K::screen, "TransferFormScreen", std::nullopt},
        {"/erp/accounting/opening-balances/new", K::screen, "OpeningBalanceFormScreen", std::nullopt},
        {"/erp/accounting/opening-balances/3", K::screen, "OpeningBalanceDetailScreen", 3},
        {"/erp/accounting/statement?account=44", K::screen, "StatementScreen", std::nullopt, {{"account", 44}}},
        {"/erp/accounting/balances", K::screen, "BalancesScreen", std::nullopt},
        {"/erp/accounting/nothing", K::notFound, "", std::nullopt},
        {"/erp/inventory", K::screen, "InventoryHomePage", std::nullopt},
        {"/erp/inventory/stocks?warehouse=2", K::screen, "StocksPage", std::nullopt, {{"warehouse", 2}}},
        {"/erp/inventory/movements?item=900", K::screen, "StockMovementsPage", std::nullopt, {{"item", 900}}},
        {"/erp/inventory/counts/8", K::screen, "StockCountPage", 8},
        {"/erp/inventory/suppliers/new", K::screen, "SupplierFormPage", std::nullopt},
        {"/erp/inventory/suppliers/9", K::screen, "SupplierDetailScreen", 9},
        {"/erp/inventory/suppliers/9/edit", K::screen, "SupplierFormPage", 9},
        {"/erp/inventory/purchases", K::screen, "PurchasesScreen", std::nullopt},
        {"/erp/inventory/purchases/new", K::screen, "PurchaseFormPage", std::nullopt},
        {"/erp/inventory/purchases/new?supplier=4", K::screen, "PurchaseFormPage", std::nullopt, {{"supplier", 4}}},
        {"/erp/inventory/purchases/15", K::screen, "PurchaseDetailPage", 15},
        {"/erp/inventory/purchase-returns", K::screen, "PurchasesScreen", std::nullopt, {}, true},
        {"/erp/inventory/purchase-returns/new?invoice=x&supplier=4", K::screen, "PurchaseFormPage", std::nullopt,
         {{"supplier", 4}}, true},
        {"/erp/inventory/purchase-returns/new?supplier=4&invoice=15", K::screen, "PurchaseFormPage", std::nullopt,
         {{"supplier", 4}, {"invoice", 15}}, true},
        {"/erp/inventory/purchase-returns/15", K::screen, "PurchaseDetailPage", 15, {}, true},
        {"/erp/inventory/transfers/new", K::screen, "StockTransferFormPage", std::nullopt},
        {"/erp/inventory/transfers/6", K::screen, "StockTransferDetailPage", 6},
        {"/erp/inventory/reports", K::screen, "InventoryReportsPage", std::nullopt},
        {"/erp/inventory/reports?report=valuation", K::screen, "InventoryReportsPage", std::nullopt, {}, false,
         "valuation"},
        {"/erp/inventory/settings", K::screen, "InventorySettingsPage", std::nullopt},
    };
    for (const Case &c : cases) {
        const ErpRoute route = matchErpRoute(programBackOffice(), c.location);
        EXPECT_EQ(route.kind, c.kind) << c.location;
        EXPECT_EQ(route.screen, c.screen) << c.location;
        EXPECT_EQ(route.id, c.id) << c.location;
        // The maps are compared whole, so a name that should have been left out fails the check
        // just as a missing one does. Their order is by name, so the order of the names in the
        // address has no effect.
        EXPECT_EQ(route.query, c.query) << c.location;
        EXPECT_EQ(route.returnFlag, c.returnFlag) << c.location;
        // The text is optional: the reports page without a query must give no text at all, which
        // is not the same as an empty one.
        EXPECT_EQ(route.text, c.text) << c.location;
    }
}

// A path of the pattern: its ":id" as a number.
std::string pathOf(std::string pattern) {
    // A pattern ending in ":id/edit" becomes one ending in "7/edit", and a pattern without ":id"
    // is returned unchanged. The value has to be a number, because record paths with other words
    // in that place are not found. Only the first ":id" is replaced, so a pattern with two would
    // need more than this.
    if (const std::size_t at = pattern.find(":id"); at != std::string::npos) pattern.replace(at, 3, "7");
    return pattern;
}

TEST(ModuleRoutes, EveryRowIsReachedByItsOwnPaths) {
    // Rows are tried in their order, so a row whose paths an earlier row fits would never open
    // (a "new" path after the ":id" path beside it, or another folder's ":id" row before it).
    for (const ErpRouteRow &row : programBackOffice().routes()) {
        // Compares patterns and not screens, because several rows may open the same screen: the
        // supplier form serves both the "new" path and the "edit" path, so a row hidden behind
        // another could still show the right screen. Redirect rows are checked too, since the
        // matched pattern is reported for them as well. A failure names the hidden row and shows
        // the pattern that took its path.
        EXPECT_EQ(matchErpRoute(programBackOffice(), pathOf(row.pattern)).pattern, row.pattern) << row.pattern;
    }
}

}  // namespace

}  // namespace kelu
